#pragma once
#include <memory>

#include "platform/Render.hpp"

namespace mt {

// A renderer that draws frames as the window would, with SDL's software renderer on an offscreen
// surface (no display needed); nullptr when it cannot be made.
std::unique_ptr<IFrameRenderer> CreateOffscreenRenderer();

}  // namespace mt
