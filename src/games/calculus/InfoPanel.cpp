/*
 * Draws the level and the remaining time from GameInfo every frame. Start finds the texts that
 * ShowInfoBar writes to, so it must run first. The extra-time button is refreshed by other
 * components through ShowRewardedButton.
 */
#include "games/calculus/InfoPanel.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "flow/AdsManager.hpp"
#include "localisation/I18n.hpp"
#include "platform/Scene.hpp"
#include "state/GameInfo.hpp"

namespace mt {

namespace {

// Whole seconds, rounded up; formatted from the float so that no value is out of an int's range.
std::string CeilSeconds(float seconds) {
    // Rounding up shows 1 for 0.2 seconds left; -0.4 becomes negative zero, which the next line
    // makes plain zero.
    double whole = std::ceil(static_cast<double>(seconds));
    if (whole == 0) whole = 0;  // no "-0" for the last fraction of a second
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", whole);
    return buffer;
}

}  // namespace

void InfoPanel::Start() {
    SceneObject& canvas = Scene::Find("CanvasPlayer");
    infoLevelText = canvas.Child("InfoPanel/LevelText").RequireComponent<Text>();
    countDownText = canvas.Child("InfoPanel/TimeText").RequireComponent<Text>();
    successSound = Scene::Find("SuccessSound").RequireComponent<AudioSource>();
}

void InfoPanel::Update() {
    GameInfo::ShowCountDownTimer();
    ShowInfoBar();
}

void InfoPanel::ShowInfoBar() {
    infoLevelText->text = I18n::Text("calculus.lvl") + std::to_string(GameInfo::LevelInfo());
    const float seconds = GameInfo::TimeInfo();
    countDownText->text = CeilSeconds(seconds);
    // The colour follows the unrounded time: 2.5 reads "3" in red, while exactly 3 is orange.
    if (seconds < 3)
        countDownText->color = {1, 0, 0, 1};
    else if (seconds < 10)
        countDownText->color = {1, 131.0f / 255.0f, 0, 1};
    else
        countDownText->color = {0, 1, 0, 1};
}

void InfoPanel::RewardedButton() {
    GameInfo::ExtraTimeButton(false);
    AdsManager::ShowAdRewarded();
    GameInfo::TimeReward();
    successSound->Play();
}

void InfoPanel::ShowRewardedButton() {
    // The limit is inclusive: 9.0 seconds can show the button, 9.1 cannot.
    rewardedButton->SetActive(GameInfo::TimeInfo() <= 9 && GameInfo::ExtraTimeButton());
}

}  // namespace mt
