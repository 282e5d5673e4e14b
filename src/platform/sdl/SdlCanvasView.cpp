#include "platform/sdl/SdlCanvasView.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Engine.hpp"

namespace mt {

SdlCanvasView::SdlCanvasView(int w, int h) : outputWidth(std::max(w, 1)), outputHeight(std::max(h, 1)) {
    scale = std::min(outputWidth / Engine::canvasWidth, outputHeight / Engine::canvasHeight);
    width = std::clamp(static_cast<int>(std::lround(Engine::canvasWidth * scale)), 1, outputWidth);
    height = std::clamp(static_cast<int>(std::lround(Engine::canvasHeight * scale)), 1, outputHeight);
    left = (outputWidth - width) / 2;
    top = (outputHeight - height) / 2;
}

bool SdlCanvasView::InsideCanvas(Vec2 p) const {
    return p.x >= left && p.x < left + width && p.y >= top && p.y < top + height;
}

}  // namespace mt
