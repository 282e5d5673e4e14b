#include "platform/sdl/SdlOffscreen.hpp"

namespace mt {

std::unique_ptr<IFrameRenderer> CreateOffscreenRenderer() { return nullptr; }

}  // namespace mt
