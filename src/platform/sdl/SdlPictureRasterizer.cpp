/*
 * Paints pictures, rounded rectangles and progress rings on the CPU as ARGB surfaces, and masks a
 * finished picture by a clockwise sweep. Shapes are signed distance functions; the distance at a
 * pixel's centre, in pixels, becomes its edge coverage. Rasterize places each layer, draws its
 * emoji, glyph or shape over a float canvas, and converts the result at the end. Blending works on
 * premultiplied floats, while the surfaces carry straight alpha, so ToSurface divides it out.
 * Returned surfaces are the caller's to free; nullptr means a bad size or a failed allocation.
 */
#include "platform/sdl/SdlPictureRasterizer.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "platform/Log.hpp"
#include "platform/sdl/SdlFonts.hpp"

namespace mt {

namespace {

struct V {
    float x = 0, y = 0;
    V operator+(V o) const { return {x + o.x, y + o.y}; }
    V operator-(V o) const { return {x - o.x, y - o.y}; }
    V operator*(float s) const { return {x * s, y * s}; }
};

float Dot(V a, V b) { return a.x * b.x + a.y * b.y; }
float Length(V a) { return std::sqrt(Dot(a, a)); }
float Sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }
float Smoothstep(float lo, float hi, float v) {
    const float t = std::clamp((v - lo) / (hi - lo), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Signed distances (negative inside) in the layer's box units: the box spans -0.5..0.5, y down.
float RoundBox(V p, V centre, V half, float radius) {
    // The box is shrunk by the radius and the distance then reduced by it, which rounds the
    // corners without moving the sides. For half 0.5 and radius 0.18, the point (0.5, 0) gives q =
    // (0.18, -0.32) and a distance of 0.
    const V q{std::abs(p.x - centre.x) - half.x + radius, std::abs(p.y - centre.y) - half.y + radius};
    return Length(V{std::max(q.x, 0.0f), std::max(q.y, 0.0f)}) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Capsule(V p, V a, V b, float radius) {
    const V pa = p - a, ba = b - a;
    // h is the share of the way from a to b nearest to p, and clamping it makes the ends round.
    // The two points must differ, or the division is by zero.
    const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
    return Length(pa - ba * h) - radius;
}

float OrientedBox(V p, V a, V b, float thickness) {
    const float l = Length(b - a);
    const V d = (b - a) * (1 / l);
    V q = p - (a + b) * 0.5f;
    // Turns p into the frame where the line from a to b runs along x, so the rest is the test for
    // an upright box with square ends at a and b.
    q = V{d.x * q.x + d.y * q.y, -d.y * q.x + d.x * q.y};
    q = V{std::abs(q.x) - l * 0.5f, std::abs(q.y) - thickness * 0.5f};
    return Length(V{std::max(q.x, 0.0f), std::max(q.y, 0.0f)}) + std::min(std::max(q.x, q.y), 0.0f);
}

float Triangle(V p, V p0, V p1, V p2) {
    const V e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    const V v0 = p - p0, v1 = p - p1, v2 = p - p2;
    const V pq0 = v0 - e0 * std::clamp(Dot(v0, e0) / Dot(e0, e0), 0.0f, 1.0f);
    const V pq1 = v1 - e1 * std::clamp(Dot(v1, e1) / Dot(e1, e1), 0.0f, 1.0f);
    const V pq2 = v2 - e2 * std::clamp(Dot(v2, e2) / Dot(e2, e2), 0.0f, 1.0f);
    // The sign of the winding multiplies each side test below, so the corners may be given in
    // either order.
    const float s = Sign(e0.x * e2.y - e0.y * e2.x);
    const float dist = std::min({Dot(pq0, pq0), Dot(pq1, pq1), Dot(pq2, pq2)});
    const float side = std::min(
        {s * (v0.x * e0.y - v0.y * e0.x), s * (v1.x * e1.y - v1.y * e1.x), s * (v2.x * e2.y - v2.y * e2.x)});
    return -std::sqrt(dist) * Sign(side);
}

// A five-pointed star with a point straight up; inner is the inner radius as a share of the outer.
float Star(V p, float radius, float inner) {
    p.y = -p.y;
    const V k1{0.809016994f, -0.587785252f};
    const V k2{-k1.x, k1.y};
    // The mirrorings fold the plane onto one half of one point of the star, leaving a single edge
    // to measure.
    p.x = std::abs(p.x);
    p = p - k1 * (2 * std::max(Dot(k1, p), 0.0f));
    p = p - k2 * (2 * std::max(Dot(k2, p), 0.0f));
    p.x = std::abs(p.x);
    p.y -= radius;
    const V ba = V{-k1.y, k1.x} * inner - V{0, 1};
    const float h = std::clamp(Dot(p, ba) / Dot(ba, ba), 0.0f, radius);
    return Length(p - ba * h) * Sign(p.y * ba.x - p.x * ba.y);
}

// Close to the true distance near the outline, which is all the edge shading needs.
float Ellipse(V p, V centre, V radii, float tiltRadians) {
    const V d = p - centre;
    const float c = std::cos(tiltRadians), s = std::sin(tiltRadians);
    const V q{c * d.x + s * d.y, -s * d.x + c * d.y};
    const float k0 = Length(V{q.x / radii.x, q.y / radii.y});
    const float k1 = Length(V{q.x / (radii.x * radii.x), q.y / (radii.y * radii.y)});
    // At the exact centre both terms are 0 and the quotient would be undefined, so the shorter
    // radius is taken as the depth.
    if (k1 <= 0) return -std::min(radii.x, radii.y);
    return k0 * (k0 - 1) / k1;
}

float Union(float a, float b) { return std::min(a, b); }
float Subtract(float a, float b) { return std::max(a, -b); }

// Two beamed quavers, the music switch's note.
float Note(V p) {
    p.x += 0.02f;
    const float tilt = -0.35f;
    float d = Ellipse(p, {-0.20f, 0.28f}, {0.145f, 0.105f}, tilt);
    d = Union(d, Ellipse(p, {0.24f, 0.20f}, {0.145f, 0.105f}, tilt));
    d = Union(d, RoundBox(p, {-0.085f, -0.02f}, {0.032f, 0.29f}, 0.01f));
    d = Union(d, RoundBox(p, {0.355f, -0.10f}, {0.032f, 0.29f}, 0.01f));
    d = Union(d, OrientedBox(p, {-0.117f, -0.27f}, {0.387f, -0.35f}, 0.13f));
    return d;
}

struct ShapeSample {
    float distance;
    float alpha = 1;
};

using ShapeFunction = ShapeSample (*)(V);

ShapeSample Burst(V p) {
    constexpr float kPi = std::numbers::pi_v<float>;
    const float r = Length(p);
    const float angle = std::atan2(p.x, -p.y);
    const float step = 2 * kPi / 16;
    const float nearest = std::round(angle / step);
    const float delta = angle - nearest * step;
    // Rays alternate long and short. Straight down rounds to -8 or 8, both even, so the seam of
    // atan2 does not show.
    const bool longRay = static_cast<int>(nearest) % 2 == 0;
    const float reach = longRay ? 0.5f : 0.38f;
    const float across = r * std::sin(std::abs(delta)) - (0.012f + 0.11f * r);
    // The largest of the three is their intersection: within the ray's widening half-width, beyond
    // the empty centre of radius 0.10, and short of the ray's reach.
    const float d = std::max({across, 0.10f - r, r - reach});
    return {d, 1 - 0.65f * Smoothstep(0.2f, reach, r)};
}

// Returns nullptr for an unknown name. The functions should keep their ink within -0.5..0.5,
// because DrawShape visits hardly more than the pixels of the box and would cut off the rest.
ShapeFunction FindShape(std::string_view name) {
    static const std::pair<std::string_view, ShapeFunction> kShapes[] = {
        {"rounded-box",
         [](V p) {
             return ShapeSample{RoundBox(p, {}, {0.5f, 0.5f}, 0.18f)};
         }},
        {"circle", [](V p) { return ShapeSample{Length(p) - 0.5f}; }},
        {"ring", [](V p) { return ShapeSample{std::abs(Length(p) - 0.43f) - 0.07f}; }},
        {"home",
         [](V p) {
             float d = Triangle(p, {0.0f, -0.37f}, {0.41f, 0.0f}, {-0.41f, 0.0f}) - 0.04f;
             d = Union(d, RoundBox(p, {0.0f, 0.19f}, {0.31f, 0.22f}, 0.04f));
             d = Union(d, RoundBox(p, {0.24f, -0.25f}, {0.05f, 0.11f}, 0.01f));
             // The door reaches down to 0.45, past the wall's lower edge at 0.41, so the cut is
             // open at the bottom.
             d = Subtract(d, RoundBox(p, {0.0f, 0.31f}, {0.075f, 0.14f}, 0.03f));
             return ShapeSample{d};
         }},
        {"games",
         [](V p) {
             float d = 1;
             for (float x : {-0.24f, 0.24f})
                 for (float y : {-0.24f, 0.24f}) d = Union(d, RoundBox(p, {x, y}, {0.19f, 0.19f}, 0.07f));
             return ShapeSample{d};
         }},
        {"statistics",
         [](V p) {
             // The bars share a base at 0.40: 0.21 + 0.19, 0.01 + 0.39 and 0.11 + 0.29.
             float d = RoundBox(p, {-0.29f, 0.21f}, {0.1f, 0.19f}, 0.04f);
             d = Union(d, RoundBox(p, {0.0f, 0.01f}, {0.1f, 0.39f}, 0.04f));
             d = Union(d, RoundBox(p, {0.29f, 0.11f}, {0.1f, 0.29f}, 0.04f));
             return ShapeSample{d};
         }},
        {"music-on", [](V p) { return ShapeSample{Note(p)}; }},
        {"music-off",
         [](V p) {
             const V a{-0.40f, -0.40f}, b{0.40f, 0.40f};
             // The slash is first cut out at radius 0.085 and then drawn at 0.04, leaving a gap of
             // 0.045 on either side of it.
             float d = Subtract(Note(p), Capsule(p, a, b, 0.085f));
             return ShapeSample{Union(d, Capsule(p, a, b, 0.04f))};
         }},
        {"back-arrow",
         [](V p) {
             float d = Capsule(p, {-0.30f, 0.0f}, {0.36f, 0.0f}, 0.06f);
             d = Union(d, Capsule(p, {-0.34f, 0.0f}, {-0.04f, -0.30f}, 0.06f));
             d = Union(d, Capsule(p, {-0.34f, 0.0f}, {-0.04f, 0.30f}, 0.06f));
             return ShapeSample{d};
         }},
        {"play",
         [](V p) {
             return ShapeSample{Triangle(p, {-0.22f, -0.34f}, {0.38f, 0.0f}, {-0.22f, 0.34f}) - 0.05f};
         }},
        {"star",
         [](V p) {
             return ShapeSample{Star(V{p.x, p.y - 0.03f}, 0.47f, 0.42f) - 0.02f};
         }},
        {"burst", Burst},
    };
    for (const auto& [shapeName, function] : kShapes)
        if (shapeName == name) return function;
    return nullptr;
}

// Premultiplied RGBA floats, composited back to front.
struct Canvas {
    int size;
    std::vector<float> pixels;

    explicit Canvas(int side) : size(side), pixels(static_cast<std::size_t>(side) * side * 4, 0.0f) {}

    // Expects colour already multiplied by a and coordinates inside the canvas, and checks
    // neither. Red with r = 0.5 and a = 0.5 over opaque blue leaves (0.5, 0, 0.5, 1).
    void Over(int x, int y, float r, float g, float b, float a) {
        float* p = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
        const float keep = 1 - a;
        p[0] = r + p[0] * keep;
        p[1] = g + p[1] * keep;
        p[2] = b + p[2] * keep;
        p[3] = a + p[3] * keep;
    }
};

Uint32* Row(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) +
                                     static_cast<std::ptrdiff_t>(y) * s->pitch);
}

// Each colour is divided by the pixel's alpha: a stored red of 0.25 at alpha 0.5 becomes 128, with
// alpha 128 as well. A pixel without alpha is written as 0, since nothing can be divided out of
// it.
SDL_Surface* ToSurface(const std::vector<float>& pixels, int w, int h) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out == nullptr) return nullptr;
    for (int y = 0; y < h; ++y) {
        Uint32* row = Row(out, y);
        for (int x = 0; x < w; ++x) {
            const float* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
            const float a = std::clamp(p[3], 0.0f, 1.0f);
            if (a <= 0.0f) {
                row[x] = 0;
                continue;
            }
            auto channel = [a](float v) {
                return static_cast<Uint32>(std::lround(std::clamp(v / a, 0.0f, 1.0f) * 255));
            };
            row[x] = (static_cast<Uint32>(std::lround(a * 255)) << 24) | (channel(p[0]) << 16) |
                     (channel(p[1]) << 8) | channel(p[2]);
        }
    }
    return out;
}

struct Placement {
    float centreX, centreY;  // pixels
    float box;               // the layer's box side in pixels
    float cosA, sinA;        // rotation, clockwise on screen
    bool rotated;
};

Placement Place(const PictureLayer& layer, int size) {
    constexpr float kPi = std::numbers::pi_v<float>;
    const float angle = std::isfinite(layer.rotation) ? std::fmod(layer.rotation, 360.0f) * kPi / 180 : 0.0f;
    // Offsets and scale are shares of the picture's side: at size 100, dx 0.1 and scale 0.5 give a
    // centre at x = 60 and a 50-pixel box.
    return {size * (0.5f + layer.dx), size * (0.5f + layer.dy), size * layer.scale,
            std::cos(angle),          std::sin(angle),          std::abs(angle) > 1e-4f};
}

// The pixels a layer can touch: its box, grown to hold any rotation of it.
void Bounds(const Placement& at, float halfW, float halfH, int size, int& x0, int& y0, int& x1, int& y1) {
    const float reach = at.rotated ? std::sqrt(halfW * halfW + halfH * halfH) : 0.0f;
    const float rx = at.rotated ? reach : halfW, ry = at.rotated ? reach : halfH;
    // One pixel more on each side leaves room for the soft edge. The limits are clamped because
    // Over does not check them, and x1 and y1 are exclusive.
    x0 = std::max(0, static_cast<int>(std::floor(at.centreX - rx)) - 1);
    y0 = std::max(0, static_cast<int>(std::floor(at.centreY - ry)) - 1);
    x1 = std::min(size, static_cast<int>(std::ceil(at.centreX + rx)) + 1);
    y1 = std::min(size, static_cast<int>(std::ceil(at.centreY + ry)) + 1);
}

void DrawShape(Canvas& canvas, ShapeFunction shape, const PictureLayer& layer, const Placement& at) {
    if (at.box < 0.5f) return;
    int x0, y0, x1, y1;
    Bounds(at, at.box * 0.5f, at.box * 0.5f, canvas.size, x0, y0, x1, y1);
    const float inverse = 1 / at.box;
    const Color c = layer.color;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float px = x + 0.5f - at.centreX, py = y + 0.5f - at.centreY;
            // Undoes the rotation and divides by the box side, taking the pixel's centre back into
            // the units of the shape functions.
            const V local{(at.cosA * px + at.sinA * py) * inverse, (-at.sinA * px + at.cosA * py) * inverse};
            const ShapeSample sample = shape(local);
            // Scaled to pixels, the distance gives a one-pixel ramp: 0.5 on the outline, 1 from
            // half a pixel inside, 0 from half a pixel outside. In a 100-pixel box, a distance of
            // 0.0025 is 0.25 pixels and gives 0.25.
            const float coverage = std::clamp(0.5f - sample.distance * at.box, 0.0f, 1.0f) * sample.alpha;
            if (coverage <= 0) continue;
            const float a = coverage * std::clamp(c.a, 0.0f, 1.0f);
            canvas.Over(x, y, c.r * a, c.g * a, c.b * a, a);
        }
    }
}

// An image already at its final pixel size, centred on the layer and tinted by its colour.
void DrawImage(Canvas& canvas, SDL_Surface* image, const PictureLayer& layer, const Placement& at) {
    const int w = image->w, h = image->h;
    // Premultiplied before any interpolation, so that transparent texels, whatever colour they
    // hold, do not bleed into the edges.
    std::vector<float> src(static_cast<std::size_t>(w) * h * 4);
    const Color c = layer.color;
    const float tintA = std::clamp(c.a, 0.0f, 1.0f);
    for (int y = 0; y < h; ++y) {
        const Uint32* row = Row(image, y);
        for (int x = 0; x < w; ++x) {
            // Read as an ARGB8888 word, so the image must be in that format.
            const Uint32 p = row[x];
            const float a = (p >> 24) / 255.0f * tintA;
            float* o = &src[(static_cast<std::size_t>(y) * w + x) * 4];
            o[0] = ((p >> 16) & 0xFF) / 255.0f * c.r * a;
            o[1] = ((p >> 8) & 0xFF) / 255.0f * c.g * a;
            o[2] = (p & 0xFF) / 255.0f * c.b * a;
            o[3] = a;
        }
    }
    if (!at.rotated) {
        // Without rotation the texels land on whole pixels and are copied one to one, which avoids
        // blur.
        const int left = static_cast<int>(std::lround(at.centreX - w * 0.5f));
        const int top = static_cast<int>(std::lround(at.centreY - h * 0.5f));
        for (int y = std::max(0, -top); y < h && top + y < canvas.size; ++y) {
            for (int x = std::max(0, -left); x < w && left + x < canvas.size; ++x) {
                const float* p = &src[(static_cast<std::size_t>(y) * w + x) * 4];
                if (p[3] > 0) canvas.Over(left + x, top + y, p[0], p[1], p[2], p[3]);
            }
        }
        return;
    }
    int x0, y0, x1, y1;
    Bounds(at, w * 0.5f, h * 0.5f, canvas.size, x0, y0, x1, y1);
    auto texel = [&](int x, int y, int ch) {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0.0f;
        return src[(static_cast<std::size_t>(y) * w + x) * 4 + static_cast<std::size_t>(ch)];
    };
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float px = x + 0.5f - at.centreX, py = y + 0.5f - at.centreY;
            // Texel centres lie at half coordinates, so 0.5 comes off to make whole values of sx
            // and sy fall on texels.
            const float sx = at.cosA * px + at.sinA * py + w * 0.5f - 0.5f;
            const float sy = -at.sinA * px + at.cosA * py + h * 0.5f - 0.5f;
            if (sx < -1 || sy < -1 || sx > w || sy > h) continue;
            const int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
            const float fx = sx - ix, fy = sy - iy;
            float v[4];
            for (int ch = 0; ch < 4; ++ch) {
                const float top = texel(ix, iy, ch) * (1 - fx) + texel(ix + 1, iy, ch) * fx;
                const float bottom = texel(ix, iy + 1, ch) * (1 - fx) + texel(ix + 1, iy + 1, ch) * fx;
                v[ch] = top * (1 - fy) + bottom * fy;
            }
            if (v[3] > 0) canvas.Over(x, y, v[0], v[1], v[2], v[3]);
        }
    }
}

// The smallest rectangle holding every visible pixel, or an empty one.
SDL_Rect InkBounds(SDL_Surface* s) {
    // Starts inverted, so the first visible pixel sets all four limits; maxX still at -1 means
    // none was found. Columns 3 to 7 give a width of 7 - 3 + 1 = 5.
    int minX = s->w, minY = s->h, maxX = -1, maxY = -1;
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row = Row(s, y);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) return {0, 0, 0, 0};
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

SDL_Surface* Crop(SDL_Surface* s, SDL_Rect r) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out == nullptr) return nullptr;
    for (int y = 0; y < r.h; ++y) std::copy_n(Row(s, r.y + y) + r.x, r.w, Row(out, y));
    return out;
}

const std::string kTimes = "\u00D7";
const std::string kMinus = "\u2212";

bool SizeOk(int w, int h) {
    return w >= 1 && h >= 1 && w <= SdlPictureRasterizer::maxSize && h <= SdlPictureRasterizer::maxSize;
}

}  // namespace

SdlPictureRasterizer::SdlPictureRasterizer(SdlFonts& fontSet) : fonts(fontSet) {}

// Draws the layers in list order, later ones over earlier ones, each by the first of emoji, glyph
// and shape that is set. A layer that can't be drawn is skipped and the others still appear, so
// the result may be fully transparent.
SDL_Surface* SdlPictureRasterizer::Rasterize(const Picture& picture, int size) {
    if (!SizeOk(size, size)) {
        Log::Warning("Picture size " + std::to_string(size) + " px is out of range; nothing is drawn");
        return nullptr;
    }
    Canvas canvas(size);
    for (const PictureLayer& layer : picture.layers) {
        // NaN and infinity are turned away before they reach the integer conversions below.
        if (!std::isfinite(layer.scale) || !std::isfinite(layer.dx) || !std::isfinite(layer.dy) ||
            layer.scale <= 0 || layer.scale > 16)
            continue;
        const Placement at = Place(layer, size);
        const int box = static_cast<int>(std::lround(at.box));
        if (box < 1 || box > maxSize) continue;

        if (!layer.emoji.empty()) {
            SDL_Surface* strike = fonts.RenderEmoji(layer.emoji);
            if (strike == nullptr) continue;
            // The longer side fills the box: a 120 x 60 strike in a 60-pixel box has fit 0.5 and
            // becomes 60 x 30.
            const float fit = at.box / static_cast<float>(std::max(strike->w, strike->h));
            SDL_Surface* image =
                SdlFonts::Resample(strike, std::max(1, static_cast<int>(std::lround(strike->w * fit))),
                                   std::max(1, static_cast<int>(std::lround(strike->h * fit))));
            SDL_FreeSurface(strike);
            if (image == nullptr) continue;
            DrawImage(canvas, image, layer, at);
            SDL_FreeSurface(image);
        } else if (!layer.glyph.empty()) {
            // The game's sign names read as the signs a player knows.
            const std::string& glyph = layer.glyph == "*"   ? kTimes
                                       : layer.glyph == "-" ? kMinus
                                                            : layer.glyph;
            // White text takes on the layer's colour when DrawImage multiplies by it.
            SDL_Surface* text = fonts.RenderText(glyph, std::min(box, SdlFonts::maxPixelSize), true,
                                                 SDL_Color{255, 255, 255, 255});
            if (text == nullptr) continue;
            const SDL_Rect ink = InkBounds(text);
            // Centring then goes by the visible ink and not by the whole text surface. Crop
            // copies, so the text can be freed next; text without ink is skipped.
            SDL_Surface* image = ink.w > 0 ? Crop(text, ink) : nullptr;
            SDL_FreeSurface(text);
            if (image == nullptr) continue;
            // Signs keep their natural size in an em the size of the box; longer text shrinks to fit.
            const float fit =
                std::min(1.0f, 0.9f * at.box / static_cast<float>(std::max(image->w, image->h)));
            // Ink of 120 x 40 in a 100-pixel box has fit 0.75 and shrinks to 90 x 30.
            if (fit < 1.0f) {
                SDL_Surface* smaller =
                    SdlFonts::Resample(image, std::max(1, static_cast<int>(std::lround(image->w * fit))),
                                       std::max(1, static_cast<int>(std::lround(image->h * fit))));
                SDL_FreeSurface(image);
                image = smaller;
                if (image == nullptr) continue;
            }
            DrawImage(canvas, image, layer, at);
            SDL_FreeSurface(image);
        } else if (!layer.shape.empty()) {
            const ShapeFunction shape = FindShape(layer.shape);
            if (shape == nullptr) {
                // emplace reports an insertion only for a new name, so a shape drawn again and
                // again doesn't flood the log.
                if (warnedShapes.emplace(layer.shape).second)
                    Log::Warning("Picture shape \"" + layer.shape + "\" is unknown; it is not drawn");
                continue;
            }
            DrawShape(canvas, shape, layer, at);
        }
    }
    return ToSurface(canvas.pixels, size, size);
}

// The surface is larger than the box by shadow on each side: 100 x 40 with shadow 8 gives 116 x
// 56, the box starting at (8, 8). The caller has to allow for that margin when placing it.
SDL_Surface* SdlPictureRasterizer::RoundedRect(int w, int h, int radius, SDL_Color color, int shadow) {
    shadow = std::clamp(shadow, 0, maxSize);
    if (!SizeOk(w, h) || !SizeOk(w + 2 * shadow, h + 2 * shadow)) return nullptr;
    const int outW = w + 2 * shadow, outH = h + 2 * shadow;
    const float r = std::clamp(static_cast<float>(radius), 0.0f, std::min(w, h) * 0.5f);
    const V centre{outW * 0.5f, outH * 0.5f}, half{w * 0.5f, h * 0.5f};
    const float alpha = color.a / 255.0f;
    const float red = color.r / 255.0f, green = color.g / 255.0f, blue = color.b / 255.0f;
    std::vector<float> pixels(static_cast<std::size_t>(outW) * outH * 4, 0.0f);
    for (int y = 0; y < outH; ++y) {
        for (int x = 0; x < outW; ++x) {
            const V p{x + 0.5f, y + 0.5f};
            float* o = &pixels[(static_cast<std::size_t>(y) * outW + x) * 4];
            if (shadow > 0) {
                const float d = RoundBox(p, centre + V{0, shadow * 0.25f}, half, r);
                // The shadow sits a quarter of its size lower and fades from a quarter inside its
                // outline to three quarters outside. With shadow 8 it moves 2 down and ends 6 out,
                // exactly at the bottom margin of 8. Only alpha is written, which makes it black.
                const float a = 0.35f * alpha * (1 - Smoothstep(-shadow * 0.25f, shadow * 0.75f, d));
                o[3] = a;
            }
            const float coverage = std::clamp(0.5f - RoundBox(p, centre, half, r), 0.0f, 1.0f) * alpha;
            if (coverage > 0) {
                const float keep = 1 - coverage;
                o[0] = red * coverage + o[0] * keep;
                o[1] = green * coverage + o[1] * keep;
                o[2] = blue * coverage + o[2] * keep;
                o[3] = coverage + o[3] * keep;
            }
        }
    }
    return ToSurface(pixels, outW, outH);
}

SDL_Surface* SdlPictureRasterizer::Ring(int size, float fraction, int thickness, SDL_Color color) {
    constexpr float kPi = std::numbers::pi_v<float>;
    if (!SizeOk(size, size)) return nullptr;
    fraction = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f;
    const float band = std::clamp(static_cast<float>(thickness), 1.0f, size * 0.5f);
    // Puts the outer edge on the surface's border: size 100 and band 10 give a middle of 45,
    // covering radii 40 to 50.
    const float middle = size * 0.5f - band * 0.5f;
    const float sweep = fraction * 2 * kPi;
    const float alpha = color.a / 255.0f;
    std::vector<float> pixels(static_cast<std::size_t>(size) * size * 4, 0.0f);
    for (int y = 0; y < size && fraction > 0; ++y) {
        for (int x = 0; x < size; ++x) {
            const V p{x + 0.5f - size * 0.5f, y + 0.5f - size * 0.5f};
            const float r = Length(p);
            float coverage = std::clamp(0.5f - (std::abs(r - middle) - band * 0.5f), 0.0f, 1.0f);
            if (coverage <= 0) continue;
            // A full ring has no ends; softening them would leave a faint line at the top.
            if (fraction < 1) {
                float angle = std::atan2(p.x, -p.y);
                if (angle < 0) angle += 2 * kPi;
                // Angle to the nearer end, negative within the sweep; 2 pi - angle measures back
                // to the start across the top.
                const float edge = angle <= sweep ? -std::min(angle, sweep - angle)
                                                  : std::min(angle - sweep, 2 * kPi - angle);
                // Times r it is an arc length in pixels, giving the ends the same one-pixel ramp
                // as the sides. At r = 45, 0.01 radians past the end is 0.45 pixels and leaves
                // 0.05.
                coverage *= std::clamp(0.5f - edge * r, 0.0f, 1.0f);
            }
            const float a = coverage * alpha;
            float* o = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
            o[0] = color.r / 255.0f * a;
            o[1] = color.g / 255.0f * a;
            o[2] = color.b / 255.0f * a;
            o[3] = a;
        }
    }
    return ToSurface(pixels, size, size);
}

// Writes each of the picture's pixels into out, which needs as many rows of pitch bytes as the
// picture is high, and clears those not swept. Both hold ARGB words with straight alpha.
void SdlPictureRasterizer::Sweep(const SDL_Surface* picture, float fraction, SDL_Color tint, void* out,
                                 int pitch) {
    constexpr float kPi = std::numbers::pi_v<float>;
    fraction = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, 1.0f) : 0.0f;
    const int w = picture->w, h = picture->h;
    // Signed distances in pixels to the line of the top edge (x) and of the moving edge; the swept
    // part lies on the inner side of both while it is at most half a turn, else of either.
    const float angle = fraction * 2 * kPi;
    // (ex, ey) points along the moving edge. At a quarter turn it is (1, 0), so end = -py and the
    // swept part is right of and above the centre; at three quarters end = py, and max keeps all
    // but the upper left.
    const float ex = std::sin(angle), ey = -std::cos(angle);
    const bool convex = fraction <= 0.5f;
    // At a full turn both edges coincide, and in a picture of odd width the middle column would
    // come out half covered.
    const bool whole = fraction >= 1.0f;
    const Uint32 r = tint.r, g = tint.g, b = tint.b;
    const float a = tint.a / 255.0f;
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) +
                                                         static_cast<std::ptrdiff_t>(y) * picture->pitch);
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(out) + static_cast<std::ptrdiff_t>(y) * pitch);
        const float py = y + 0.5f - h * 0.5f;
        for (int x = 0; x < w; ++x) {
            const Uint32 p = in[x];
            if ((p >> 24) == 0 || fraction <= 0) {
                row[x] = 0;
                continue;
            }
            float coverage = 1;
            if (!whole) {
                const float px = x + 0.5f - w * 0.5f;
                const float start = px, end = ey * px - ex * py;
                coverage =
                    std::clamp(0.5f + (convex ? std::min(start, end) : std::max(start, end)), 0.0f, 1.0f);
            }
            // Coverage goes into alpha alone, because the colours are not premultiplied.
            const auto alpha = static_cast<Uint32>(std::lround((p >> 24) * coverage * a));
            // Adding 127 rounds the division by 255 to the nearest value: 200 tinted by 128 is
            // 25727 / 255 = 100. The shifts apply after the divisions.
            row[x] = alpha == 0 ? 0
                                : alpha << 24 | (((p >> 16) & 255) * r + 127) / 255 << 16 |
                                      (((p >> 8) & 255) * g + 127) / 255 << 8 | ((p & 255) * b + 127) / 255;
        }
    }
}

}  // namespace mt
