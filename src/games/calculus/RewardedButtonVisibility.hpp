#pragma once
#include "games/calculus/InfoPanel.hpp"
#include "platform/Object.hpp"

namespace mt {

// Scene data of the Calculus bar: shows the extra-time button only while it can still be taken and
// the clock is low. It sits on an object that stays active, after the bar's own clock tick.
class RewardedButtonVisibility : public ComponentOf<RewardedButtonVisibility> {
public:
    Ref<InfoPanel> infoPanel;

    void Update() override { infoPanel->ShowRewardedButton(); }
    void RemapReferences(const CloneMap& map) override { map.Remap(infoPanel); }
};

}  // namespace mt
