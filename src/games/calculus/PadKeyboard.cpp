/*
 * Passes each key pressed this frame to the matching HUD handler.
 */
#include "games/calculus/PadKeyboard.hpp"

#include "platform/Input.hpp"

namespace mt {

void PadKeyboard::Update() {
    for (Key key : Input::KeysPressed()) {
        switch (key) {
            case Key::Minus:
                hud->PressChangeSign();
                break;
            case Key::Backspace:
                hud->PressNumberC();
                break;
            case Key::Enter:
                hud->Finish();
                break;
            default:
                // Every key not named above counts as a digit, so the digit enumerators must be
                // consecutive from Digit0.
                hud->PressNumber(static_cast<int>(key) - static_cast<int>(Key::Digit0));
                break;
        }
    }
}

}  // namespace mt
