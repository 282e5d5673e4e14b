#pragma once
#include <vector>

namespace mt {

// Keys of a desktop keyboard that the game reads besides the back key.
enum class Key {
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Minus,
    Backspace,
    Enter
};

// The device's keys and the app, as the game's rules reach them.
class Input {
public:
    // The back key (Escape on the desktop) went down in this frame.
    static bool BackPressed();
    // The key went down in this frame.
    static bool KeyPressed(Key key);
    // The keys that went down in this frame, in the order they were pressed.
    static std::vector<Key> KeysPressed();
};

class App {
public:
    static void Quit();
    // The platform's line separator.
    static constexpr const char* lineSeparator = "\n";
};

}  // namespace mt
