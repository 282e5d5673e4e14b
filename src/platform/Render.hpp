#pragma once
#include <string>

namespace mt {

class Engine;

// A backend that can draw a frame of an engine: the window hands one to the automation driver so
// that `screenshot` renders exactly what the window shows.
class IFrameRenderer {
public:
    virtual ~IFrameRenderer() = default;
    // Renders the engine's current frame at 720 x 1280 into a PNG file; false with a reason.
    virtual bool Screenshot(const Engine& engine, const std::string& file, std::string& error) = 0;
};

}  // namespace mt
