#pragma once
#include <cstdint>
#include <string>

namespace mt {

// The one record that lives for the whole run: the selected game, the difficulties, the level, the
// seconds left and the counters, with the rules that set and change them. It is never stored.
class GameInfo {
public:
    GameInfo() = delete;

    static int32_t GameSelected() { return gameSelected; }
    static void GameSelected(int32_t v) { gameSelected = v; }
    static int32_t LevelInfo() { return levelInfo; }
    static void LevelInfo(int32_t v) { levelInfo = v; }
    static float TimeInfo() { return timeInfo; }
    static void TimeInfo(float v) { timeInfo = v; }
    static int32_t Difficult() { return difficult; }
    static void Difficult(int32_t v) { difficult = v; }
    static int32_t NextLvl() { return nextLvl; }
    static void NextLvl(int32_t v) { nextLvl = v; }
    static int32_t DifficultPlayerSelected() { return difficultPlayerSelected; }
    static void DifficultPlayerSelected(int32_t v) { difficultPlayerSelected = v; }
    static int32_t ShowAd() { return showAd; }
    static void ShowAd(int32_t v) { showAd = v; }
    static bool ExtraTimeButton() { return extraTimeButton; }
    static void ExtraTimeButton(bool v) { extraTimeButton = v; }
    static int32_t CellsShoppingPressed() { return cellsShoppingPressed; }
    static void CellsShoppingPressed(int32_t v) { cellsShoppingPressed = v; }
    static int32_t CellsShoppingOkPressed() { return cellsShoppingOkPressed; }
    static void CellsShoppingOkPressed(int32_t v) { cellsShoppingOkPressed = v; }

    static void TimeStartCalculus();
    static void TimeStartFlash();
    static void TimeLessCalculus();
    static void TimeLessFlash();
    static void TimeReward();
    static void NextLevelCalculus();
    static void ShowCountDownTimer();
    static std::string GetGameSelected();

    // Back to the values of app start (a new run of the app; tests).
    static void ResetForNewRun();

    // Adds to a counter without passing the 32-bit limits.
    static int32_t SaturatingAdd(int32_t a, int32_t b);

private:
    static int32_t gameSelected;
    static int32_t levelInfo;
    static float timeInfo;
    static int32_t difficult;
    static int32_t difficultPlayerSelected;
    static int32_t nextLvl;
    static int32_t showAd;
    static bool extraTimeButton;
    static int32_t cellsShoppingPressed;
    static int32_t cellsShoppingOkPressed;
};

}  // namespace mt
