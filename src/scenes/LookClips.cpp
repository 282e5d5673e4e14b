#include "platform/Animator.hpp"
#include "scenes/Look.hpp"

namespace mt::look {

void RegisterClips() {}

}  // namespace mt::look
