#include "platform/sdl/SdlApp.hpp"

#include <cstdio>

namespace mt {

int RunWindow(const AppOptions&, const GameHooks&) {
    std::fputs("The window is not built yet; run the automation driver with --headless.\n", stderr);
    return 1;
}

}  // namespace mt
