#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/Object.hpp"

namespace mt {

// How a clip changes what its object looks like at a moment.
struct Pose {
    Vec2 offset{0, 0};  // canvas pixels (x right, y down)
    float scale = 1;
    float rotation = 0;  // degrees, clockwise
    float alpha = 1;
    Color tint{1, 1, 1, 1};
};

struct AnimationClip {
    float duration = 1;
    bool loop = false;
    std::function<Pose(float t)> pose;  // t in seconds from the clip's start
};

// Named clips that animation parameters start; the shared look fills it.
class AnimationClips {
public:
    static void Register(const std::string& name, AnimationClip clip);
    static const AnimationClip* Find(std::string_view name);
};

// An object's animation controller. A trigger plays its clip once; a boolean that is true holds
// its looping clip. `triggerClips` and `boolClips` map parameter names to clip names (scene data).
class Animator : public ComponentOf<Animator> {
public:
    std::map<std::string, std::string> triggerClips;
    std::map<std::string, std::string> boolClips;

    void SetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;

    const std::set<std::string>& PendingTriggers() const { return triggers; }
    const std::map<std::string, bool>& Bools() const { return bools; }
    const std::string& Playing() const { return playing; }
    float ClipTime() const { return clipTime; }
    Pose CurrentPose() const;

    // Called once per frame by the engine's animation pass.
    void Advance(float delta);
    // Joins the engine's animation pass.
    void OnCreate() override;

private:
    std::set<std::string> triggers;
    std::map<std::string, bool> bools;
    std::string playing;
    float clipTime = 0;
    // A finished one-shot clip leaves its object as its last frame shows it (a picture that flew
    // off stays off) until another clip starts.
    Pose rest;
};

// Adds the animation pass to an engine (the engine's constructor does it).
void InstallAnimationPass(class Engine& engine);

}  // namespace mt
