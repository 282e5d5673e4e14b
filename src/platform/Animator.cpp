/*
 * Chooses which clip an object plays and turns the clip's time into a pose. Setting a trigger or
 * boolean only records it; Advance acts on it in the next animation pass, which visits the
 * animators whose objects are active. Triggers come before a running clip, and a running one-shot
 * comes before held loops.
 */
#include "platform/Animator.hpp"

#include <map>
#include <vector>

#include "platform/Engine.hpp"

namespace mt {

namespace {
// std::less<> allows look-ups by string_view without building a string.
std::map<std::string, AnimationClip, std::less<>>& ClipTable() {
    static std::map<std::string, AnimationClip, std::less<>> table;
    return table;
}
}  // namespace

void AnimationClips::Register(const std::string& name, AnimationClip clip) {
    ClipTable()[name] = std::move(clip);
}

const AnimationClip* AnimationClips::Find(std::string_view name) {
    auto& t = ClipTable();
    auto it = t.find(name);
    return it == t.end() ? nullptr : &it->second;
}

void Animator::SetTrigger(const std::string& name) { triggers.insert(name); }
void Animator::SetBool(const std::string& name, bool value) { bools[name] = value; }
bool Animator::GetBool(const std::string& name) const {
    auto it = bools.find(name);
    return it != bools.end() && it->second;
}

Pose Animator::CurrentPose() const {
    if (playing.empty()) return rest;
    const AnimationClip* clip = AnimationClips::Find(playing);
    if (!clip || !clip->pose) return {};
    return clip->pose(clipTime);
}

void Animator::Advance(float delta) {
    // A trigger starts its clip once; otherwise a true boolean holds its looping clip.
    for (auto it = triggers.begin(); it != triggers.end(); ++it) {
        auto clipName = triggerClips.find(*it);
        // A trigger with no clip assigned stays pending and does not block the others. Only one
        // trigger starts per call, in name order.
        if (clipName == triggerClips.end()) continue;
        playing = clipName->second;
        clipTime = 0;
        rest = {};
        triggers.erase(it);
        return;
    }
    const AnimationClip* clip = playing.empty() ? nullptr : AnimationClips::Find(playing);
    bool oneShot = clip && !clip->loop;
    if (oneShot) {
        clipTime += delta;
        // Within a tenth of a millisecond, as timed waits end: a one-second clip lasts sixty frames.
        if (clipTime + 1e-4f < clip->duration) return;
        // Keeps the final pose, then falls through so that a held loop can start in the same
        // frame.
        rest = clip->pose ? clip->pose(clip->duration) : Pose{};
        playing.clear();
        clipTime = 0;
    }
    std::string held;
    for (auto& [param, value] : bools) {
        if (!value) continue;
        auto clipName = boolClips.find(param);
        // When several booleans are true, the last mapped one in name order wins.
        if (clipName != boolClips.end()) held = clipName->second;
    }
    if (held.empty()) {
        // After a one-shot has just ended, its state is already cleared and rest must survive.
        if (!oneShot) {
            playing.clear();
            clipTime = 0;
        }
        return;
    }
    if (playing != held) {
        playing = held;
        clipTime = 0;
        rest = {};
    } else {
        clipTime += delta;
        const AnimationClip* loop = AnimationClips::Find(playing);
        // Subtracting keeps the overshoot: 0.98 plus 0.05 in a one-second loop continues at 0.03.
        // The duration check prevents an endless loop.
        if (loop && loop->duration > 0)
            while (clipTime >= loop->duration) clipTime -= loop->duration;
    }
}

namespace {
// The live animators of an engine, in the order they were made.
struct AnimatorList {
    std::vector<Ref<Animator>> animators;
};
}  // namespace

void Animator::OnCreate() {
    if (Engine* e = GetObject().GetEngine()) e->Extension<AnimatorList>().animators.emplace_back(this);
}

void InstallAnimationPass(Engine& engine) {
    AnimatorList* list = &engine.Extension<AnimatorList>();
    engine.AddAdvanceHook([list](Engine&, float delta) {
        auto& animators = list->animators;
        std::erase_if(animators, [](const Ref<Animator>& r) { return !r; });
        // Indexing stays valid if an animator created during the pass makes the vector grow.
        for (std::size_t i = 0; i < animators.size(); ++i) {
            Animator* a = animators[i].Get();
            if (a && a->GetObject().ActiveInHierarchy()) a->Advance(delta);
        }
    });
}

}  // namespace mt
