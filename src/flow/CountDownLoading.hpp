#pragma once
#include "platform/Audio.hpp"
#include "platform/Component.hpp"
#include "platform/Sequence.hpp"
#include "platform/Ui.hpp"

namespace mt {

// The loading scene: counts 3, 2, 1 with a beep each second, then sets up the selected game and
// opens its scene.
class CountDownLoading : public ComponentOf<CountDownLoading> {
public:
    Ref<Text> numberCountDown;  // set by scene data

    void Start() override { LoadingGame(); }
    Sequence StartCountdown();

    void RemapReferences(const CloneMap& map) override {
        map.Remap(numberCountDown);
        map.Remap(soundCountDown);
    }

private:
    Ref<AudioSource> soundCountDown;  // the beep on the same object
    float countDownValue = 4;
    float currentCountDownValue = 0;

    void LoadingGame();
    void LoadGame();
};

}  // namespace mt
