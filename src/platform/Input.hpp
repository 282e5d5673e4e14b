#pragma once

namespace mt {

// The device's keys and the app, as the game's rules reach them.
class Input {
public:
    // The back key (Escape on the desktop) went down in this frame.
    static bool BackPressed();
};

class App {
public:
    static void Quit();
    // The platform's line separator.
    static constexpr const char* lineSeparator = "\n";
};

}  // namespace mt
