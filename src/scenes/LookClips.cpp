#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Animator.hpp"
#include "platform/Tween.hpp"
#include "scenes/Look.hpp"

namespace mt::look {

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

float Progress(float t, float from, float length) { return std::clamp((t - from) / length, 0.0f, 1.0f); }
float Lerp(float a, float b, float k) { return a + (b - a) * k; }
Color LerpColor(Color a, Color b, float k) {
    return {Lerp(a.r, b.r, k), Lerp(a.g, b.g, k), Lerp(a.b, b.b, k), Lerp(a.a, b.a, k)};
}

AnimationClip OneShot(float duration, std::function<Pose(float)> pose) {
    return {duration, false, std::move(pose)};
}
AnimationClip Looping(float duration, std::function<Pose(float)> pose) {
    return {duration, true, std::move(pose)};
}

}  // namespace

void RegisterClips() {
    // A judged Flash picture is never destroyed: it flies off to the left, tilting and fading, and
    // stays there (a finished clip holds its last frame).
    AnimationClips::Register("p_running", OneShot(0.35f, [](float t) {
                                 float k = Eased(Ease::InQuad, Progress(t, 0, 0.35f));
                                 Pose p;
                                 p.offset = {-900 * k, 0};
                                 p.rotation = -14 * k;
                                 p.alpha = 1 - k;
                                 return p;
                             }));
    // A new picture pops in (a template's animator can hold this trigger so every copy plays it).
    AnimationClips::Register("appear", OneShot(0.15f, [](float t) {
                                 float k = Eased(Ease::OutQuad, Progress(t, 0, 0.15f));
                                 Pose p;
                                 p.scale = Lerp(0.6f, 1, k);
                                 p.alpha = std::min(1.0f, 0.3f + k);
                                 return p;
                             }));
    // The Shopping board: it fades and shrinks while the board changes behind the one-second wait;
    // the next board is built in the same grid at the end of the wait and grows back into place, so
    // the player never sees the old board return.
    AnimationClips::Register("p_dissapear", OneShot(1.25f, [](float t) {
                                 Pose p;
                                 if (t < 1.0f) {
                                     float k = Eased(Ease::InOutQuad, Progress(t, 0, 0.4f));
                                     p.scale = Lerp(1, 0.85f, k);
                                     p.alpha = 1 - k;
                                 } else {
                                     float k = Eased(Ease::OutQuad, Progress(t, 1.0f, 0.25f));
                                     p.scale = Lerp(0.85f, 1, k);
                                     p.alpha = k;
                                 }
                                 return p;
                             }));

    // The menu's brain, by the chosen difficulty.
    AnimationClips::Register("p_easy", Looping(2.4f, [](float t) {
                                 Pose p;
                                 p.offset = {0, -10 * std::sin(kTau * t / 2.4f)};
                                 return p;
                             }));
    AnimationClips::Register("p_medium", Looping(1.2f, [](float t) {
                                 Pose p;
                                 p.offset = {0, -16 * std::sin(kTau * t / 1.2f)};
                                 return p;
                             }));
    AnimationClips::Register("p_hard", Looping(0.8f, [](float t) {
                                 float beat = std::pow(std::sin(std::numbers::pi_v<float> * t / 0.8f), 2.0f);
                                 Pose p;
                                 p.scale = 1 + 0.08f * beat;
                                 p.tint = LerpColor({1, 1, 1, 1}, {1, 0.82f, 0.62f, 1}, 0.5f + 0.5f * beat);
                                 return p;
                             }));
    AnimationClips::Register("p_extreme", Looping(0.4f, [](float t) {
                                 Pose p;
                                 p.offset = {9 * std::sin(kTau * t / 0.1f), 3 * std::sin(kTau * t / 0.2f)};
                                 p.rotation = 4 * std::sin(kTau * t / 0.2f);
                                 p.tint = {1, 0.55f, 0.52f, 1};
                                 return p;
                             }));

    // A button's press, as a trigger: a quick dip to the pressed size and back.
    AnimationClips::Register("press", OneShot(0.16f, [](float t) {
                                 float k = t < 0.06f ? Progress(t, 0, 0.06f) : 1 - Progress(t, 0.06f, 0.1f);
                                 Pose p;
                                 p.scale = Lerp(1, 0.96f, k);
                                 return p;
                             }));
    // Something that asks for a touch (the extra-time button), held by a boolean.
    AnimationClips::Register(
        "pulse", Looping(0.9f, [](float t) {
            Pose p;
            p.scale = 1 + 0.07f * std::pow(std::sin(std::numbers::pi_v<float> * t / 0.9f), 2.0f);
            return p;
        }));
    // The new-record sign bursts in, overshoots and settles.
    AnimationClips::Register("burst", OneShot(0.5f, [](float t) {
                                 Pose p;
                                 if (t < 0.3f) {
                                     float k = Eased(Ease::OutQuad, Progress(t, 0, 0.3f));
                                     p.scale = Lerp(0.3f, 1.18f, k);
                                     p.alpha = k;
                                 } else {
                                     p.scale =
                                         Lerp(1.18f, 1, Eased(Ease::InOutQuad, Progress(t, 0.3f, 0.2f)));
                                 }
                                 p.rotation = -8 * (1 - Progress(t, 0, 0.5f));
                                 return p;
                             }));
}

}  // namespace mt::look
