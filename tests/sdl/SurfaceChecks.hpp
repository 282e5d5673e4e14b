/*
 * Reduces the pixels of an SDL surface to counts, centres, boxes and column sums that tests can
 * compare with expected numbers. Every measurement reads through At, so surfaces must be non-null
 * and ARGB8888, and coordinates must lie inside them. WarningsLogged does the same kind of
 * counting on the log.
 */
#pragma once
#include <SDL2/SDL.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Log.hpp"

namespace mt::test {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct Rgba {
    int r, g, b, a;
};

// Reads a pixel of an ARGB8888 surface.
inline Rgba At(const SDL_Surface* s, int x, int y) {
    // The pitch is in bytes and may include padding, so the row is found with a byte pointer
    // before casting to pixels.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    const Uint32 p = row[x];
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF),
            static_cast<int>(p >> 24)};
}

inline int Count(const SDL_Surface* s, const std::function<bool(Rgba)>& test) {
    int n = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) n += test(At(s, x, y));
    return n;
}

inline bool Opaque(Rgba p) { return p.a > 200; }
// Grey and white have equal channels and so a spread near 0.
inline bool Colourful(Rgba p) { return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 60; }

// Alpha-weighted centre of the visible pixels.
inline SDL_FPoint Centroid(const SDL_Surface* s) {
    double sx = 0, sy = 0, total = 0;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            const double a = At(s, x, y).a;
            // Adding 0.5 uses the pixel's centre, so an evenly filled 64-pixel surface gives 32,
            // not 31.5.
            sx += a * (x + 0.5);
            sy += a * (y + 0.5);
            total += a;
        }
    }
    // A blank surface has no centre. The negative result lies outside every surface and avoids
    // dividing by zero.
    if (total == 0) return {-1, -1};
    return {static_cast<float>(sx / total), static_cast<float>(sy / total)};
}

inline SDL_Rect Ink(const SDL_Surface* s, int threshold = 0) {
    // The bounds start inside out, so the first pixel found sets all four, and maxX stays -1 if
    // none is.
    int minX = s->w, minY = s->h, maxX = -1, maxY = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (At(s, x, y).a > threshold) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0) return {0, 0, 0, 0};
    // Both ends are included, so columns 10 to 19 give a width of 10.
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

// Alpha summed down each column: the same for a drawing moved up or down.
inline std::vector<double> ColumnInk(const SDL_Surface* s) {
    std::vector<double> columns(static_cast<std::size_t>(s->w), 0.0);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) columns[static_cast<std::size_t>(x)] += At(s, x, y).a / 255.0;
    return columns;
}

inline int WarningsLogged() {
    int n = 0;
    for (const auto& entry : Log::Take()) n += entry.level == LogLevel::Warning;
    return n;
}

}  // namespace mt::test
