/*
 * Fills the shared tables of pictures and animation clips under the string keys by which scenes
 * ask for them. A picture is a list of layers, each an emoji or a named shape; most have one
 * layer, and the burst is put together from eight. RegisterMenuPictures is the way in and
 * registers the menu's clip at its end.
 */
#include <cmath>
#include <numbers>
#include <string>

#include "platform/Animator.hpp"
#include "platform/Pictures.hpp"
#include "scenes/Look.hpp"

namespace mt::look {

namespace {

// The default scale of 0.92 leaves a small margin; the brain and trophy pass 1.0 to do without it.
Picture Emoji(std::string emoji, float scale = 0.92f) {
    PictureLayer layer;
    layer.emoji = std::move(emoji);
    layer.scale = scale;
    return Picture{{layer}};
}

Picture Shape(std::string shape, float scale = 1) {
    PictureLayer layer;
    layer.shape = std::move(shape);
    layer.scale = scale;
    return Picture{{layer}};
}

AnimationClip Loop(float duration, std::function<Pose(float)> pose) {
    AnimationClip clip;
    clip.duration = duration;
    clip.loop = true;
    clip.pose = std::move(pose);
    return clip;
}

void RegisterMenuClips() {
    // The loading ring breathes once per count, in time with the beeps.
    AnimationClips::Register("LoadingRing", Loop(1.0f, [](float t) {
                                 // At t = 0 the ring has full size and opacity; at t = 1 it is at
                                 // scale 0.92 and alpha 0.4, and the loop then jumps back to the
                                 // start.
                                 Pose p;
                                 p.scale = 1.0f - 0.08f * t;
                                 p.alpha = 1.0f - 0.6f * t;
                                 return p;
                             }));
}

}  // namespace

void RegisterMenuPictures() {
    Pictures::Register("Brain", Emoji("\U0001F9E0", 1.0f));
    Pictures::Register("Trophy", Emoji("\U0001F3C6", 1.0f));
    Pictures::Register("Sprites/Elements/lock", Emoji("\U0001F512"));
    const char* faces[] = {"\U0001F60A", "\U0001F642", "\U0001F60E", "\U0001F624", "\U0001F92F"};
    // The keys run from Face0 to Face4 in array order, so the bound has to change together with
    // the list.
    for (int i = 0; i < 5; ++i)
        Pictures::Register("Sprites/Elements/Faces/Face" + std::to_string(i), Emoji(faces[i]));

    // The games as the menu shows them.
    Pictures::Register("Games/Calculus", Emoji("\U0001F9EE"));
    Pictures::Register("Games/Flash", Emoji("\u26A1"));
    Pictures::Register("Games/Shopping", Emoji("\U0001F6CD\uFE0F"));

    Pictures::Register("Ring", Shape("ring"));
    // Sparkles around the trophy of a new record.
    Picture burst;
    // Sparkles sit on a circle of radius 0.4, 45 degrees apart, each turned by its own angle. For
    // i = 2 the angle is a quarter turn: dx is about 0, dy 0.4 and the rotation 90. Even ones are
    // larger, so big and small alternate.
    for (int i = 0; i < 8; ++i) {
        PictureLayer sparkle;
        sparkle.emoji = "\u2728";
        sparkle.scale = i % 2 == 0 ? 0.2f : 0.14f;
        float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 8;
        sparkle.dx = 0.4f * std::cos(angle);
        sparkle.dy = 0.4f * std::sin(angle);
        sparkle.rotation = 45.0f * static_cast<float>(i);
        burst.layers.push_back(sparkle);
    }
    Pictures::Register("Burst", std::move(burst));
    // Plain white shapes, so that the icon bar's grey and orange tints read on them.
    Pictures::Register("Icons/Home", Shape("home", 0.8f));
    Pictures::Register("Icons/Games", Shape("games", 0.8f));
    Pictures::Register("Icons/Statistics", Shape("statistics", 0.8f));
    Pictures::Register("Icons/MusicOn", Shape("music-on", 0.8f));
    Pictures::Register("Icons/MusicOff", Shape("music-off", 0.8f));
    Pictures::Register("Icons/Back", Shape("back-arrow", 0.8f));

    RegisterMenuClips();
}

}  // namespace mt::look
