/*
 * Gives RegisterLook a Flash step to call; it registers nothing.
 */
#include "platform/Pictures.hpp"
#include "scenes/Look.hpp"

namespace mt::look {

void RegisterFlashPictures() {}

}  // namespace mt::look
