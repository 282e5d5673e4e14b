#pragma once
// Helpers for the Calculus tests: the real scene on the test engine, read the way a player sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "TestGame.hpp"
#include "games/calculus/Element.hpp"
#include "games/calculus/GameManager.hpp"
#include "games/calculus/HUD.hpp"
#include "platform/Log.hpp"
#include "platform/Random.hpp"
#include "state/GameInfo.hpp"

namespace mt::test {

// World anchors of the grid, as a player's screen has them.
inline constexpr float kColumnX[] = {-1.95f, -0.75f, 0.45f, 1.65f};
inline constexpr float kRowY[] = {3.58f, 2.08f, 0.58f, -0.92f};

struct LayoutSize {
    int rows;
    int columns;
};
inline constexpr LayoutSize kLayoutSizes[] = {{2, 3}, {3, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}};

inline GameManager& Manager(TestGame& game) {
    return game.Find("GameManager").RequireComponent<GameManager>();
}

// Loads a puzzle of layout difficulty `difficult`, as chosen at `chosen` difficulty.
inline void LoadPuzzle(TestGame& game, int difficult, int chosen = 0, float seconds = 120) {
    GameInfo::DifficultPlayerSelected(chosen);
    GameInfo::Difficult(difficult);
    GameInfo::TimeInfo(seconds);
    game.Load("CalculusScene");
}

inline bool Near(float a, float b) { return std::fabs(a - b) < 1e-4f; }

// Live top-level objects of the scene (those a redraw rejected are left out).
inline std::vector<SceneObject*> LiveRoots(const TestGame& game) {
    std::vector<SceneObject*> out;
    for (SceneObject* o : game.engine.Roots())
        if (!o->Destroying()) out.push_back(o);
    return out;
}

inline std::vector<SceneObject*> Named(const TestGame& game, const std::string& name) {
    std::vector<SceneObject*> out;
    for (SceneObject* o : LiveRoots(game))
        if (o->name == name) out.push_back(o);
    return out;
}

inline std::vector<SceneObject*> PicturesOf(const TestGame& game) {
    std::vector<SceneObject*> out;
    for (SceneObject* o : LiveRoots(game))
        if (o->GetComponent<Element>()) out.push_back(o);
    return out;
}

inline SceneObject* ObjectAt(const TestGame& game, float x, float y) {
    for (SceneObject* o : LiveRoots(game))
        if (Near(o->localPosition.x, x) && Near(o->localPosition.y, y) && o->localPosition.z == 0) return o;
    return nullptr;
}

inline SceneObject* PictureAt(const TestGame& game, int row, int column) {
    for (SceneObject* o : PicturesOf(game))
        if (Near(o->localPosition.x, kColumnX[column]) && Near(o->localPosition.y, kRowY[row])) return o;
    return nullptr;
}

inline int ValueOf(const SceneObject* picture) { return picture->RequireComponent<Element>().value; }

inline std::string BoxText(TestGame& game, const std::string& tag) {
    SceneObject* box = game.engine.FindWithTag(tag);
    if (!box) return "<no box>";
    return box->GetComponentInChildren<Text>()->text;
}

// Types `number` on the pad as a player would: the digits, then the sign change for a negative one.
inline void TypeNumber(TestGame& game, long long number) {
    std::string digits = std::to_string(std::llabs(number));
    for (char d : digits) game.Click(std::string("PadDigit") + d);
    if (number < 0) game.Click("PadSign");
}

inline bool Logged(LogLevel level, const std::string& text) {
    for (const LogEntry& e : Log::Peek())
        if (e.level == level && e.text == text) return true;
    return false;
}

}  // namespace mt::test
