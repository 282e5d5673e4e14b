#include "platform/sdl/SdlApp.hpp"

#include <SDL2/SDL.h>

#include <cstdio>
#include <string>

#include "platform/sdl/SdlWindowApp.hpp"

namespace mt {

namespace {
constexpr int kLargestWindow = 16384;
}

int RunWindow(const AppOptions& options, const GameHooks& hooks) {
    if (options.windowWidth < 0 || options.windowHeight < 0 || options.windowWidth > kLargestWindow ||
        options.windowHeight > kLargestWindow) {
        std::fprintf(stderr, "mindtrio: --window wants a width and a height from 1 to %d pixels\n",
                     kLargestWindow);
        return 2;
    }
    if (options.frames && *options.frames < 0) {
        std::fputs("mindtrio: --frames wants a number of frames of 0 or more\n", stderr);
        return 2;
    }
    int status = 0;
    {
        SdlWindowApp app(options, hooks);
        std::string error;
        if (!app.Open(error)) {
            std::fprintf(
                stderr,
                "mindtrio: %s; to play without a window, run the automation driver: mindtrio --headless\n",
                error.c_str());
            status = 1;
        } else if (!options.frames || *options.frames > 0) {
            status = app.Run();
        }
    }
    SDL_Quit();
    return status;
}

}  // namespace mt
