#pragma once
#include "platform/Math.hpp"

namespace mt {

// How a drawn thing is moved from where its rectangle puts it: a similarity of real-pixel space
// (y down), p -> (tx, ty) + scale * R(rotation) * p with the rotation in degrees clockwise, and a
// fade and tint. Poses of animated objects and the press of a button make these; a child moves with
// its parents.
struct SdlMotion {
    float scale = 1;
    float rotation = 0;
    float tx = 0, ty = 0;
    float alpha = 1;
    Color tint{1, 1, 1, 1};

    Vec2 Apply(Vec2 p) const;
    // This motion after `inner`.
    SdlMotion After(const SdlMotion& inner) const;
    bool Moves() const;
    // Moved by `offset`, scaled and turned about `centre`.
    static SdlMotion About(Vec2 centre, Vec2 offset, float scale, float rotation);
};

}  // namespace mt
