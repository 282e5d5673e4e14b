#pragma once
#include <cstdint>

#include "platform/Audio.hpp"
#include "platform/Object.hpp"
#include "platform/Ui.hpp"

namespace mt {

// The answer pad: the player types a whole number, possibly negative, and confirms it against the
// puzzle's solution.
class HUD : public ComponentOf<HUD> {
public:
    Ref<Button> okButton;
    Ref<Text> numberText;
    Ref<SceneObject> nextButton;
    Ref<AudioSource> successSound;
    Ref<AudioSource> failSound;
    int32_t result = 0;

    void Start() override;

    void PressNumber(int x);
    void PressNumberC();
    void PressChangeSign();
    void Sum();
    void Rest();
    void Finish();
    void RefreshNumberText(int x);

    void RemapReferences(const CloneMap& map) override;
};

}  // namespace mt
