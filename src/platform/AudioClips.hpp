#pragma once
#include <array>
#include <string_view>

namespace mt {

// The sound clips of the game. Backends synthesise them by name; their lengths are fixed here so
// that the headless backend reports "playing" exactly as the window would.
struct ClipInfo {
    std::string_view name;
    float seconds;
};

inline constexpr std::array<ClipInfo, 8> kClips{{
    {"beep", 0.12f},     // loading countdown
    {"success", 0.18f},  // right answer, new best
    {"fail", 0.25f},     // wrong answer, no new best
    {"click", 0.03f},    // button click
    {"tick", 0.025f},    // score count-up
    {"chime", 0.30f},    // reveal
    {"record", 0.60f},   // new record fanfare
    {"music", 20.0f},    // background loop
}};

inline float ClipSeconds(std::string_view name) {
    for (const auto& c : kClips)
        if (c.name == name) return c.seconds;
    return 0.0f;
}

}  // namespace mt
