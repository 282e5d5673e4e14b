/*
 * Adds no pictures when called; Games/Shopping is registered with the menu pictures.
 */
#include "platform/Pictures.hpp"
#include "scenes/Look.hpp"

namespace mt::look {

void RegisterShoppingPictures() {}

}  // namespace mt::look
