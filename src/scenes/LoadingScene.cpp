#include "scenes/Look.hpp"
#include "scenes/Scenes.hpp"

namespace mt {

void BuildLoadingScene(Engine& engine) {
    SceneObject& canvas = look::MakeCanvas(engine, "Canvas");
    SceneObject& title = look::MakeText(canvas, "Title", "LoadingScene", look::titleSize, look::text, true);
    look::PlaceAt(title, {0.5f, 0.5f}, {0, 0}, {680, 120});
}

}  // namespace mt
