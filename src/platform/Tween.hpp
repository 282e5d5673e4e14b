#pragma once
#include "platform/Object.hpp"

namespace mt {

enum class Ease { Linear, OutQuad, InQuad, InOutQuad };

float Eased(Ease ease, float t);

// The tweening package: slides a canvas object's anchored position to a target over a duration.
// Starting a tween on an object that is already moving starts another one; nothing is cancelled.
// A tween started in a frame advances in that frame's tween pass.
class Tween {
public:
    static constexpr Ease defaultEase = Ease::OutQuad;
    static void MoveAnchored(SceneObject& object, Vec2 target, float duration, Ease ease = defaultEase);
    static std::size_t Running();
};

void InstallTweenPass(class Engine& engine);

}  // namespace mt
