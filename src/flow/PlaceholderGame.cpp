/*
 * Polls the back key and, once pressed, raises the ad counter before loading the menu.
 */
#include "flow/PlaceholderGame.hpp"

#include "platform/Input.hpp"
#include "platform/Scene.hpp"
#include "state/GameInfo.hpp"

namespace mt {

void PlaceholderGame::Update() {
    if (!Input::BackPressed()) return;
    GameInfo::ShowAd(GameInfo::SaturatingAdd(GameInfo::ShowAd(), 1));
    Scene::Load("MainMenuScene");
}

}  // namespace mt
