/*
 * Turns the finished game's level into points, runs the number up on screen and then settles what
 * it earned. Start must look up the text and sounds before it starts CountScore, which uses them.
 * The record, the unlock and the menu button wait for the count to end. Both store keys begin with
 * the selected game's name, so each game keeps its own values.
 */
#include "flow/ScoreManager.hpp"

#include <cmath>
#include <limits>
#include <string>

#include "platform/Engine.hpp"
#include "platform/Scene.hpp"
#include "platform/Store.hpp"
#include "state/GameInfo.hpp"

namespace mt {

int32_t ScoreManager::WholePoints(double points) {
    // A huge difficulty gives an infinite power of ten, and infinity times no progress is NaN.
    if (std::isnan(points)) return 0;
    // The limits are tested before the cast, because casting an out-of-range double to int32_t is
    // undefined.
    if (points >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (points <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(points);
}

void ScoreManager::Start() {
    SceneObject& canvas = Scene::Find("CanvasScore");
    pointsText = Ref<Text>(canvas.Child("PointsText").RequireComponent<Text>());
    endGameSoundFail = Ref<AudioSource>(canvas.Child("EndGameAudioFail").RequireComponent<AudioSource>());
    endGameSoundSuccess =
        Ref<AudioSource>(canvas.Child("EndGameAudioSuccess").RequireComponent<AudioSource>());
    pointsSound = Ref<AudioSource>(canvas.Child("PointsCounterAudio").RequireComponent<AudioSource>());
    StartSequence(CountScore(WholePoints(CalculatePoints())));
}

double ScoreManager::CalculatePoints() const {
    // Difficulty 2 with a level of 5 gives 100 * (5 - 1) = 400, or 500 for game 3.
    double scale = std::pow(10.0, GameInfo::DifficultPlayerSelected());
    // Shopping counts right cells; the others count from level 1 (Calculus) or one right answer.
    double count = GameInfo::GameSelected() == 3 ? static_cast<double>(GameInfo::LevelInfo())
                                                 : static_cast<double>(GameInfo::LevelInfo()) - 1.0;
    return scale * count;
}

Sequence ScoreManager::CountScore(int32_t points) {
    const float from = static_cast<float>(score);
    const float to = static_cast<float>(points);
    float timer = 0;
    // Counting from 0 to 400 in 0.5 seconds, a timer of 0.125 shows 100. The loop ends short of
    // the target, so the exact points are written after it.
    while (timer < duration) {
        float t = timer / duration;
        score = WholePoints(from + (to - from) * t);
        pointsText->text = std::to_string(score);
        if (score != 0) pointsSound->Play();
        co_await NextFrame();
        timer += Time::Delta();
    }
    score = points;
    pointsText->text = std::to_string(points);
    SetHighscore(GameInfo::GameSelected(), points);
    SetGameUnlock(points);
    mainMenuButton->SetActive(true);
}

void ScoreManager::SetHighscore(int32_t game, int32_t points) {
    const std::string key = GameInfo::GetGameSelected() + "HighScore";
    // Equalling the stored best is no record and plays the fail sound.
    if (game >= 1 && Store::GetInt(key) < points) {
        endGameSoundSuccess->Play();
        newRecord->SetActive(true);
        Store::SetInt(key, points);
    } else {
        endGameSoundFail->Play();
    }
}

void ScoreManager::SetGameUnlock(int32_t points) {
    const std::string key = GameInfo::GetGameSelected() + "Level";
    const int32_t next = GameInfo::SaturatingAdd(Store::GetInt(key), 1);
    const double step = std::pow(10.0, next);
    double threshold;
    switch (GameInfo::GameSelected()) {
        case 1:
            threshold = step;
            break;
        case 2:
            threshold = 3 * step;
            break;
        case 3:
            threshold = 4 * step;
            break;
        default:
            return;  // no game, nothing to unlock
    }
    // From stored level 1 the next is 2 and step is 100, so games 1, 2 and 3 need 100, 300 and
    // 400. One finish raises the level by one at most.
    if (threshold <= points) Store::SetInt(key, next);
}

void ScoreManager::MainMenuButton() { Scene::Load("MainMenuScene"); }

void ScoreManager::RemapReferences(const CloneMap& map) {
    map.Remap(pointsText);
    map.Remap(endGameSoundFail);
    map.Remap(endGameSoundSuccess);
    map.Remap(pointsSound);
    map.Remap(mainMenuButton);
    map.Remap(newRecord);
}

}  // namespace mt
