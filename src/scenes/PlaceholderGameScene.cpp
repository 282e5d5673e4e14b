/*
 * Builds a whole scene from one game name: "Shopping" gives the canvas CanvasShopping, the picture
 * Games/Shopping and the title. The two hint texts get translation keys, while the title stays the
 * bare name. A PlaceholderGame component goes on an object of its own, outside the canvas.
 */
#include "flow/PlaceholderGame.hpp"
#include "localisation/I18nTextTranslator.hpp"
#include "scenes/Look.hpp"
#include "scenes/Scenes.hpp"

namespace mt {

// Until a game itself is built: its picture and name, and the back key to the menu.
void BuildPlaceholderGameScene(Engine& engine, const std::string& game) {
    SceneObject& canvas = look::MakeCanvas(engine, "Canvas" + game);

    // The name must match a registered picture key exactly, as in Games/Calculus, Games/Flash and
    // Games/Shopping.
    SceneObject& picture = look::MakeImage(canvas, "GamePicture", "Games/" + game);
    look::PlaceAt(picture, {0.5f, 0.5f}, {0, 160}, {260, 260});
    SceneObject& title = look::MakeText(canvas, "Title", game, look::titleSize, look::text, true);
    look::PlaceAt(title, {0.5f, 0.5f}, {0, -50}, {680, 110});
    SceneObject& soon =
        look::MakeText(canvas, "ComingSoon", "Coming soon", look::bodySize, look::textSecondary);
    look::PlaceAt(soon, {0.5f, 0.5f}, {0, -130}, {640, 50});
    soon.AddComponent<I18nTextTranslator>().TextId = "placeholder.comingsoon";
    SceneObject& back = look::MakeText(canvas, "BackHint", "Press back to return to the menu",
                                       look::smallSize, look::textSecondary);
    look::PlaceAt(back, {0.5f, 0}, {0, 120}, {640, 40});
    back.AddComponent<I18nTextTranslator>().TextId = "placeholder.back";

    engine.CreateObject("PlaceholderGame").AddComponent<PlaceholderGame>();
}

}  // namespace mt
