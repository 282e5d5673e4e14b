#pragma once
#include "games/calculus/HUD.hpp"
#include "platform/Object.hpp"

namespace mt {

// Desktop keys for the answer pad: digits type, '-' changes the sign, Backspace clears and Enter
// confirms, through the same handlers as the pad's buttons.
class PadKeyboard : public ComponentOf<PadKeyboard> {
public:
    Ref<HUD> hud;

    void Update() override;
    void RemapReferences(const CloneMap& map) override { map.Remap(hud); }
};

}  // namespace mt
