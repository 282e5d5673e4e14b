/*
 * Registers the shared look, then ties six scene names to their builders; an engine needs this
 * call before it can load one of them by name.
 */
#include "scenes/Scenes.hpp"

#include "scenes/Look.hpp"

namespace mt {

void RegisterGame(Engine& engine) {
    look::RegisterLook();
    engine.RegisterScene("MainMenuScene", BuildMainMenuScene);
    engine.RegisterScene("LoadingScene", BuildLoadingScene);
    engine.RegisterScene("CalculusScene", BuildCalculusScene);
    engine.RegisterScene("FlashScene", BuildFlashScene);
    engine.RegisterScene("ShoppingScene", BuildShoppingScene);
    engine.RegisterScene("ScoreScene", BuildScoreScene);
}

}  // namespace mt
