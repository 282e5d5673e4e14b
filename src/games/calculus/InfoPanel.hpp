#pragma once
#include "platform/Audio.hpp"
#include "platform/Object.hpp"
#include "platform/Ui.hpp"

namespace mt {

// The information bar of the Calculus game: runs the game's clock and shows the level and the
// seconds left; its extra-time button trades a rewarded video for more seconds.
class InfoPanel : public ComponentOf<InfoPanel> {
public:
    Ref<Text> infoLevelText;
    Ref<Text> countDownText;
    Ref<AudioSource> successSound;
    Ref<SceneObject> rewardedButton;

    void Start() override;
    void Update() override;

    void ShowInfoBar();
    void RewardedButton();
    void ShowRewardedButton();

    void RemapReferences(const CloneMap& map) override { map.Remap(rewardedButton); }
};

}  // namespace mt
