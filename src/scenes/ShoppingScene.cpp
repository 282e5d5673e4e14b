/*
 * Hands the shopping scene to the placeholder builder under the name Shopping.
 */
#include "scenes/Scenes.hpp"

namespace mt {

void BuildShoppingScene(Engine& engine) { BuildPlaceholderGameScene(engine, "Shopping"); }

}  // namespace mt
