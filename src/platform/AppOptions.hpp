#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace mt {

// What the command line asked for.
struct AppOptions {
    std::filesystem::path executable;
    std::optional<std::string> lang;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> assetsDir;
    std::optional<std::filesystem::path> script;
    std::optional<uint64_t> seed;
    int windowWidth = 0;  // 0: a size that fits the display
    int windowHeight = 0;
    bool fullscreen = false;
    bool mute = false;
    bool noAds = false;
    std::optional<int64_t> frames;  // quit after this many frames
    bool headless = false;
};

}  // namespace mt
