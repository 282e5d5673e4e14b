/*
 * Builds the Flash scene by handing its name to BuildPlaceholderGameScene.
 */
#include "scenes/Scenes.hpp"

namespace mt {

void BuildFlashScene(Engine& engine) { BuildPlaceholderGameScene(engine, "Flash"); }

}  // namespace mt
