/*
 * Keeps the number being entered in result and checks it when the player confirms. The editing
 * handlers change result first and then redraw it, so the text follows the number. A match
 * advances the level through GameInfo and restarts through the game manager; a miss clears the
 * entry.
 */
#include "games/calculus/HUD.hpp"

#include <limits>
#include <string>

#include "games/calculus/GameManager.hpp"
#include "platform/Scene.hpp"
#include "state/GameInfo.hpp"

namespace mt {

namespace {
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
}  // namespace

void HUD::Start() {
    successSound = Scene::Find("SuccessSound").RequireComponent<AudioSource>();
    failSound = Scene::Find("FailSound").RequireComponent<AudioSource>();
}

void HUD::PressNumber(int x) {
    // Digits are added away from zero: -12 followed by 3 gives -123. The 64-bit product leaves
    // room for the range check below.
    int64_t typed = result == 0 ? x : result > 0 ? int64_t{result} * 10 + x : int64_t{result} * 10 - x;
    // A digit that no longer fits is not taken; the number typed so far stays.
    if (typed >= kMin && typed <= kMax) result = static_cast<int32_t>(typed);
    RefreshNumberText(result);
}

void HUD::PressNumberC() {
    result = 0;
    RefreshNumberText(result);
}

void HUD::PressChangeSign() {
    // The smallest value has no positive counterpart in 32 bits, so it becomes kMax.
    result = result == kMin ? kMax : -result;
    RefreshNumberText(result);
}

void HUD::Sum() {
    result = GameInfo::SaturatingAdd(result, 1);
    RefreshNumberText(result);
}

void HUD::Rest() {
    result = GameInfo::SaturatingAdd(result, -1);
    RefreshNumberText(result);
}

void HUD::Finish() {
    GameManager& gameManager = Scene::Find("GameManager").RequireComponent<GameManager>();
    if (result == gameManager.solution) {
        GameInfo::NextLevelCalculus();
        gameManager.RestartLevel();
        return;
    }
    // AudioSource::Play does nothing while the source is disabled.
    failSound->enabled = true;
    failSound->Play();
    result = 0;
    RefreshNumberText(0);
    GameInfo::TimeLessCalculus();
}

void HUD::RefreshNumberText(int x) { numberText->text = std::to_string(x); }

void HUD::RemapReferences(const CloneMap& map) {
    map.Remap(okButton);
    map.Remap(numberText);
    map.Remap(nextButton);
}

}  // namespace mt
