/*
 * Applies scale first, then the clockwise turn, then the shift, and builds combined motions by
 * running their shifts through that same arithmetic.
 */
#include "platform/sdl/SdlMotion.hpp"

#include <cmath>
#include <numbers>

namespace mt {

Vec2 SdlMotion::Apply(Vec2 p) const {
    if (rotation == 0) return {tx + scale * p.x, ty + scale * p.y};
    float rad = rotation * std::numbers::pi_v<float> / 180;
    float c = std::cos(rad), s = std::sin(rad);
    return {tx + scale * (c * p.x - s * p.y), ty + scale * (s * p.x + c * p.y)};
}

SdlMotion SdlMotion::After(const SdlMotion& inner) const {
    SdlMotion m;
    m.scale = scale * inner.scale;
    m.rotation = rotation + inner.rotation;
    // The inner shift is itself scaled and turned by this motion, so swapping the two changes the
    // result.
    Vec2 t = Apply({inner.tx, inner.ty});
    m.tx = t.x;
    m.ty = t.y;
    m.alpha = alpha * inner.alpha;
    m.tint = tint * inner.tint;
    return m;
}

bool SdlMotion::Moves() const {
    return std::abs(scale - 1) > 1e-4f || std::abs(rotation) > 1e-3f || std::abs(tx) > 0.01f ||
           std::abs(ty) > 0.01f;
}

SdlMotion SdlMotion::About(Vec2 centre, Vec2 offset, float scale, float rotation) {
    SdlMotion m;
    m.scale = scale;
    m.rotation = rotation;
    // The shift is still zero here: centre (10, 0) at scale 2 gives (20, 0), and tx becomes
    // offset.x - 10.
    Vec2 turned = m.Apply(centre);
    m.tx = centre.x + offset.x - turned.x;
    m.ty = centre.y + offset.y - turned.y;
    return m;
}

}  // namespace mt
