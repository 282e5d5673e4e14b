#pragma once
// An engine with a bare canvas and the offscreen renderer, for tests that draw real frames and read
// their pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/Ui.hpp"
#include "platform/sdl/SdlOffscreenRenderer.hpp"

namespace mt::test {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    static Rgba Of(uint32_t argb) {
        return {static_cast<int>((argb >> 16) & 255), static_cast<int>((argb >> 8) & 255),
                static_cast<int>(argb & 255), static_cast<int>(argb >> 24)};
    }
    static Rgba Of(Color c) {
        auto ch = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
        return {ch(c.r), ch(c.g), ch(c.b), 255};
    }
    // Within `tolerance` on every colour channel.
    bool Near(const Rgba& o, int tolerance = 2) const {
        return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance &&
               std::abs(b - o.b) <= tolerance;
    }
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

// `over` at alpha a on `under`.
inline Rgba Blend(const Rgba& over, float a, const Rgba& under) {
    auto mix = [a](int o, int u) { return static_cast<int>(o * a + u * (1 - a) + 0.5f); };
    return {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b), 255};
}

class RenderFixture : public ::testing::Test {
protected:
    RenderFixture() : out(SdlOffscreenRenderer::Create()), canvas(engine.CreateObject("Canvas")) {
        Log::Clear();
        canvas.Rect() = RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
        canvas.AddComponent<Canvas>();
    }

    // A canvas child by its top-left corner and size, in canvas pixels (y down).
    SceneObject& Place(SceneObject& parent, const std::string& name, float x, float y, float w, float h) {
        SceneObject& o = parent.AddChild(name);
        o.Rect() = RectTransform{{0, 1}, {0, 1}, {0, 1}, {x, -y}, {w, h}};
        return o;
    }
    Image& Panel(SceneObject& parent, const std::string& name, float x, float y, float w, float h,
                 Color color) {
        auto& image = Place(parent, name, x, y, w, h).AddComponent<Image>();
        image.color = color;
        return image;
    }

    Rgba Pixel(int x, int y) { return Rgba::Of(out->PixelAt(x, y)); }
    // Renders a frame and reads one pixel of it.
    Rgba Draw(int x, int y) {
        out->Render(engine);
        return Pixel(x, y);
    }

    Engine engine;
    std::unique_ptr<SdlOffscreenRenderer> out;
    SceneObject& canvas;
};

}  // namespace mt::test
