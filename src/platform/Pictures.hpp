#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.hpp"

namespace mt {

// One layer of a picture. Exactly one of emoji, glyph or shape is set:
// - emoji: a UTF-8 emoji sequence drawn from the colour emoji font;
// - glyph: text drawn in the bold UI font (signs such as "+", "=", "?");
// - shape: a vector shape drawn in code ("rounded-box", "circle", "ring", "home", "games",
//   "statistics", "music-on", "music-off", "back-arrow", ...).
// scale is relative to the picture's box (1 fills it), dx and dy move the layer by a fraction of the
// box (x right, y down), rotation is in degrees, clockwise.
struct PictureLayer {
    std::string emoji;
    std::string glyph;
    std::string shape;
    float scale = 1;
    float dx = 0, dy = 0;
    float rotation = 0;
    Color color{1, 1, 1, 1};
};

// A picture is a stack of layers drawn into a square box, back to front.
struct Picture {
    std::vector<PictureLayer> layers;
};

// The picture registry: pictures by resource path ("Sprites/Elements/Faces/Face0") or by the name
// scene data gave them ("Apple"). Backends rasterise the layers; nothing here draws.
class Pictures {
public:
    // A name registered again takes the new picture.
    static void Register(const std::string& name, Picture picture);
    static const Picture* Find(std::string_view name);
    static bool Exists(std::string_view name) { return Find(name) != nullptr; }
    static const std::map<std::string, Picture, std::less<>>& All();
    static void Clear();
};

}  // namespace mt
