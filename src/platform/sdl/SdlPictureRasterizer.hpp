#pragma once
#include <SDL2/SDL.h>

#include <set>
#include <string>

#include "platform/Pictures.hpp"

namespace mt {

class SdlFonts;

// Turns the game's layered pictures into pixels. Emoji come from the colour emoji font and are
// resampled smoothly to the layer's size; glyphs are bold interface text; shapes are drawn in code
// with anti-aliased edges, white times the layer colour so that the renderer's tint reads on them.
// The glyphs "*" and "-" are drawn as the signs × and −. Every layer is scaled, moved and rotated
// (clockwise, about its own centre) as its fields say. Nothing is cached here: the renderer keeps the
// textures it makes from these surfaces.
class SdlPictureRasterizer {
public:
    static constexpr int maxSize = 4096;

    explicit SdlPictureRasterizer(SdlFonts& fonts);

    // The picture as a size x size ARGB8888 surface (straight alpha) the caller frees; null when
    // size is not in 1..maxSize. Layers that cannot be drawn (an emoji the font lacks, an unknown
    // shape) are left out with one warning each.
    SDL_Surface* Rasterize(const Picture& picture, int size);

    // A panel: a w x h rounded rectangle in the colour. With a soft shadow the surface grows by
    // shadow pixels on every side and the panel sits at (shadow, shadow), the shadow falling a
    // little below it. Null for sizes below 1 or above maxSize.
    static SDL_Surface* RoundedRect(int w, int h, int radius, SDL_Color color, int shadow = 0);

    // A ring of the given outer size and thickness showing fraction (0..1) of its length, clockwise
    // from the top (1 is the whole ring, 0 nothing).
    static SDL_Surface* Ring(int size, float fraction, int thickness, SDL_Color color);

    // A square ARGB8888 picture seen through a sweep of fraction (0..1) of a turn about its centre,
    // clockwise from the top with soft edges, and tinted by a colour: written as ARGB8888 (straight
    // alpha) to `out`, whose rows are `pitch` bytes apart.
    static void Sweep(const SDL_Surface* picture, float fraction, SDL_Color tint, void* out, int pitch);

private:
    SdlFonts& fonts;
    std::set<std::string, std::less<>> warnedShapes;
};

}  // namespace mt
