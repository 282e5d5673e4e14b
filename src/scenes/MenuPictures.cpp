#include "platform/Pictures.hpp"
#include "scenes/Look.hpp"

namespace mt::look {

void RegisterMenuPictures() {}

}  // namespace mt::look
