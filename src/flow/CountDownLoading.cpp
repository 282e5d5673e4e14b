#include "flow/CountDownLoading.hpp"

#include <charconv>
#include <cmath>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "state/GameInfo.hpp"

namespace mt {

namespace {

// The shortest text that reads back as the same number ("4", "2.5").
std::string NumberText(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

void CountDownLoading::LoadingGame() {
    numberCountDown->text = NumberText(countDownValue);
    soundCountDown = Ref<AudioSource>(GetComponent<AudioSource>());
    StartSequence(StartCountdown());
}

Sequence CountDownLoading::StartCountdown() {
    currentCountDownValue = countDownValue;
    while (currentCountDownValue > 1) {
        // The frames' own lengths count too: if the first two steps' frames last a second or
        // more together, the count ends after the 2.
        currentCountDownValue -= Time::Delta();
        countDownValue -= 1;
        numberCountDown->text = NumberText(std::ceil(countDownValue));
        soundCountDown->Play();
        co_await WaitSeconds(1.0f);
        currentCountDownValue -= 1;
    }
    LoadGame();
}

void CountDownLoading::LoadGame() {
    switch (GameInfo::GameSelected()) {
        case 1:
            GameInfo::TimeStartCalculus();
            break;
        case 2:
            GameInfo::TimeStartFlash();
            break;
        case 3:
            GameInfo::LevelInfo(0);
            break;
        default:
            Log::Warning("No Game Selected");
            break;
    }
    Scene::Load(GameInfo::GetGameSelected() + "Scene");
}

}  // namespace mt
