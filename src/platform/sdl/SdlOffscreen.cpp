/*
 * Makes the offscreen renderer at its default size behind the interface.
 */
#include "platform/sdl/SdlOffscreen.hpp"

#include "platform/sdl/SdlOffscreenRenderer.hpp"

namespace mt {

std::unique_ptr<IFrameRenderer> CreateOffscreenRenderer() { return SdlOffscreenRenderer::Create(); }

}  // namespace mt
