#pragma once
#include "games/calculus/InfoPanel.hpp"
#include "platform/Object.hpp"

namespace mt {

// Scene data of the Calculus bar: the level, the seconds and the extra-time button show from the
// first frame of every puzzle, before the bar's first clock tick, so the bar never blinks between
// puzzles. It must come after the bar's own component, whose start finds the texts.
class InfoBarFirstFrame : public ComponentOf<InfoBarFirstFrame> {
public:
    Ref<InfoPanel> infoPanel;

    void Start() override {
        infoPanel->ShowInfoBar();
        infoPanel->ShowRewardedButton();
    }
    void RemapReferences(const CloneMap& map) override { map.Remap(infoPanel); }
};

}  // namespace mt
