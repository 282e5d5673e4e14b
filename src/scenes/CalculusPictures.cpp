#include "platform/Pictures.hpp"
#include "scenes/Look.hpp"

namespace mt::look {

void RegisterCalculusPictures() {}

}  // namespace mt::look
