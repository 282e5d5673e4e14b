#pragma once
#include <cstdint>

#include "platform/Audio.hpp"
#include "platform/Component.hpp"
#include "platform/Sequence.hpp"
#include "platform/Ui.hpp"

namespace mt {

// The score screen: turns the finished game into points, counts them up, keeps the game's best
// and unlocks its next difficulty, then offers the way back to the menu.
class ScoreManager : public ComponentOf<ScoreManager> {
public:
    Ref<Text> pointsText;                  // looked up under "CanvasScore" on start
    Ref<AudioSource> endGameSoundFail;     // looked up
    Ref<AudioSource> endGameSoundSuccess;  // looked up
    Ref<AudioSource> pointsSound;          // looked up
    Ref<SceneObject> mainMenuButton;       // set by scene data, hidden until the count ends
    Ref<SceneObject> newRecord;            // set by scene data, hidden until a new best
    float duration = 0.5f;
    int32_t score = 0;

    void Start() override;
    double CalculatePoints() const;
    Sequence CountScore(int32_t points);
    void SetHighscore(int32_t game, int32_t points);
    void SetGameUnlock(int32_t points);
    void MainMenuButton();

    // Points as a whole number: cut towards zero, held at the 32-bit limits, 0 for no number.
    static int32_t WholePoints(double points);

    void RemapReferences(const CloneMap& map) override;
};

}  // namespace mt
