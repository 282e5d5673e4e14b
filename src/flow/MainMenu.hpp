#pragma once
#include "platform/Component.hpp"
#include "platform/Object.hpp"

namespace mt {

// The main menu's own duties: the back key quits, the start button passes the ad gate, and the
// brain shows the mood of the chosen difficulty.
class MainMenu : public ComponentOf<MainMenu> {
public:
    Ref<SceneObject> brain;  // set by scene data; carries an Animator

    void Update() override;
    // Every second start shows an ad first; the ad's end then opens the loading scene.
    void StartGameButton();
    // Sets the brain's mood booleans; 0 and 1 only when that difficulty is the chosen one, 4 and
    // anything else set nothing. Nothing in the game calls it yet.
    void BrainAnimation(int i);

    void RemapReferences(const CloneMap& map) override { map.Remap(brain); }
};

}  // namespace mt
