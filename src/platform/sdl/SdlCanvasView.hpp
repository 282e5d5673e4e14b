#pragma once
#include "platform/Math.hpp"

namespace mt {

// The 720 x 1280 reference canvas fitted into an output of real pixels: scaled by the largest factor
// that lets it fit whole, centred, with bars on the two sides that are left over.
class SdlCanvasView {
public:
    SdlCanvasView() = default;
    SdlCanvasView(int outputWidth, int outputHeight);

    int OutputWidth() const { return outputWidth; }
    int OutputHeight() const { return outputHeight; }
    // Real pixels per canvas pixel.
    float Scale() const { return scale; }
    // The canvas in real pixels (whole pixels, so that what is drawn at the canvas edges is crisp).
    int Left() const { return left; }
    int Top() const { return top; }
    int Width() const { return width; }
    int Height() const { return height; }

    // A canvas point in real pixels, and back.
    Vec2 ToPixels(Vec2 canvas) const { return {left + canvas.x * scale, top + canvas.y * scale}; }
    Vec2 ToCanvas(Vec2 pixels) const { return {(pixels.x - left) / scale, (pixels.y - top) / scale}; }
    bool InsideCanvas(Vec2 pixels) const;

private:
    int outputWidth = 0, outputHeight = 0;
    float scale = 1;
    int left = 0, top = 0, width = 0, height = 0;
};

}  // namespace mt
