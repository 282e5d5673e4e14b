/*
 * Polls the back key each frame and sends the start button either to the loading scene or to a
 * rewarded ad, by a counter in GameInfo that leaving a game also raises.
 */
#include "flow/MainMenu.hpp"

#include "flow/AdsManager.hpp"
#include "platform/Animator.hpp"
#include "platform/Input.hpp"
#include "platform/Scene.hpp"
#include "state/GameInfo.hpp"

namespace mt {

void MainMenu::Update() {
    if (Input::BackPressed()) App::Quit();
}

void MainMenu::StartGameButton() {
    // At 1 a press makes the counter 2 and loads; the next press finds 2 or more, resets it to 1
    // and shows the ad.
    if (GameInfo::ShowAd() < 2) {
        GameInfo::ShowAd(GameInfo::ShowAd() + 1);
        Scene::Load("LoadingScene");
    } else {
        GameInfo::ShowAd(1);
        AdsManager::ShowAdRewarded();
    }
}

void MainMenu::BrainAnimation(int i) {
    // Writing all four booleans in each call clears the previous mood.
    auto set = [this](bool easy, bool medium, bool hard, bool extreme) {
        Animator& animator = brain->RequireComponent<Animator>();
        animator.SetBool("p_easy", easy);
        animator.SetBool("p_medium", medium);
        animator.SetBool("p_hard", hard);
        animator.SetBool("p_extreme", extreme);
    };
    switch (i) {
        case 0:
            if (GameInfo::DifficultPlayerSelected() == 0) set(true, false, false, false);
            break;
        case 1:
            if (GameInfo::DifficultPlayerSelected() == 1) set(false, true, false, false);
            break;
        case 2:
            set(false, false, true, false);
            break;
        case 3:
            set(false, false, false, true);
            break;
        default:
            break;
    }
}

}  // namespace mt
