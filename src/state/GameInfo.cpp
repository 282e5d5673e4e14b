/*
 * Holds the run's state in static fields and applies the rules for time, level and layout. A
 * TimeStart method sets up a game from the chosen difficulty, ShowCountDownTimer then takes off
 * the frame time on each call, and the penalty, reward and next-level methods adjust the same
 * timeInfo.
 */
#include "state/GameInfo.hpp"

#include <limits>

#include "platform/Engine.hpp"
#include "platform/Log.hpp"

namespace mt {

int32_t GameInfo::gameSelected = 1;
int32_t GameInfo::levelInfo = 1;
float GameInfo::timeInfo = 30;
int32_t GameInfo::difficult = 0;
int32_t GameInfo::difficultPlayerSelected = 0;
int32_t GameInfo::nextLvl = 1;
int32_t GameInfo::showAd = 1;
bool GameInfo::extraTimeButton = true;
int32_t GameInfo::cellsShoppingPressed = 0;
int32_t GameInfo::cellsShoppingOkPressed = 0;

// Repeats the initial values above, so a changed default or a new field has to be entered in both
// places.
void GameInfo::ResetForNewRun() {
    gameSelected = 1;
    levelInfo = 1;
    timeInfo = 30;
    difficult = 0;
    difficultPlayerSelected = 0;
    nextLvl = 1;
    showAd = 1;
    extraTimeButton = true;
    cellsShoppingPressed = 0;
    cellsShoppingOkPressed = 0;
}

int32_t GameInfo::SaturatingAdd(int32_t a, int32_t b) {
    // Adds in 64 bits, since overflow of a signed 32-bit sum is undefined: 2147483647 + 1 stays at
    // 2147483647.
    int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

// Difficulty 3 starts with 60 seconds at layout 4. A difficulty outside 0 to 4 leaves time and
// layout as they were, but the level still goes back to 1.
void GameInfo::TimeStartCalculus() {
    static constexpr float startTime[] = {120, 100, 80, 60, 40};
    static constexpr int32_t startLayout[] = {0, 1, 3, 4, 5};
    if (difficultPlayerSelected >= 0 && difficultPlayerSelected <= 4) {
        timeInfo = startTime[difficultPlayerSelected];
        difficult = startLayout[difficultPlayerSelected];
    }
    levelInfo = 1;
}

void GameInfo::TimeStartFlash() {
    static constexpr float startTime[] = {40, 35, 30, 25, 20};
    if (difficultPlayerSelected >= 0 && difficultPlayerSelected <= 4)
        timeInfo = startTime[difficultPlayerSelected];
    levelInfo = 0;
}

// Can take the time below zero: 5 seconds less 8 gives -3, which the next ShowCountDownTimer call
// turns into 0.
void GameInfo::TimeLessCalculus() {
    static constexpr float penalty[] = {-1, -2, -3, -5, -8};
    if (difficultPlayerSelected >= 0 && difficultPlayerSelected <= 4)
        timeInfo += penalty[difficultPlayerSelected];
}

void GameInfo::TimeLessFlash() {
    static constexpr float penalty[] = {-5, -6, -7, -8, -10};
    if (difficultPlayerSelected >= 0 && difficultPlayerSelected <= 4)
        timeInfo += penalty[difficultPlayerSelected];
}

void GameInfo::TimeReward() { timeInfo += 100; }

void GameInfo::NextLevelCalculus() {
    if (difficultPlayerSelected >= 0 && difficultPlayerSelected <= 4)
        timeInfo += static_cast<float>(difficultPlayerSelected + 1);
    // Puzzles to play at each layout before the next one; the biggest layout never advances.
    static constexpr int32_t threshold[] = {2, 3, 5, 3, 12};
    // With nextLvl at 1 on layout 0, the first puzzle raises it to 2 and the second meets the
    // threshold, so layout 1 begins with nextLvl back at 1. From there to layout 5 takes 3 + 5 + 3
    // + 12 more puzzles.
    bool advance = difficult >= 0 && difficult <= 4 && nextLvl >= threshold[difficult];
    if (advance) {
        difficult += 1;
        nextLvl = 1;
    } else {
        nextLvl = SaturatingAdd(nextLvl, 1);
    }
    levelInfo = SaturatingAdd(levelInfo, 1);
}

// The last subtraction may end slightly under zero; the following call sets exactly 0.
void GameInfo::ShowCountDownTimer() {
    if (timeInfo > 0)
        timeInfo -= Time::Delta();
    else
        timeInfo = 0;
}

std::string GameInfo::GetGameSelected() {
    switch (gameSelected) {
        case 1:
            return "Calculus";
        case 2:
            return "Flash";
        case 3:
            return "Shopping";
        default:
            Log::Warning("No GameSelected at GameInfo");
            return "";
    }
}

}  // namespace mt
