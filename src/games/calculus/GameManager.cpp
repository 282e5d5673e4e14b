/*
 * Builds a grid of picture equations, writes the total of each row but the last into its number
 * box and keeps the last row's total as solution. Start fixes the order: difficulty, then signs,
 * then pictures, whose choice depends on the signs, then totals, which need everything placed. Two
 * lists tie the steps together: sign holds two operator codes per row, and elementList gets one
 * entry per placed picture in reading order, so both are read by row arithmetic. Update then
 * leaves for the score scene when time is up, or for the menu on the back key.
 */
#include "games/calculus/GameManager.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <set>

#include "platform/Input.hpp"
#include "platform/Log.hpp"
#include "platform/Random.hpp"
#include "platform/Scene.hpp"
#include "state/GameInfo.hpp"

namespace mt {

namespace {

// SignArrayInit draws these codes directly as random numbers, so they must stay the run 1 to 3,
// with minus last so that a shorter draw can leave it out.
constexpr int kPlus = 1;
constexpr int kMultiply = 2;
constexpr int kMinus = 3;

struct Layout {
    int rows;
    int columns;
};
// Grid size by layout difficulty 0 to 5.
constexpr Layout kLayouts[] = {{2, 3}, {3, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}};

// Row results stay in 32 bits even when scene data gives pictures huge values.
int Clamp32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int>(v);
}

// The 64-bit operands hold any sum, difference or product of two 32-bit values, so clamping
// follows exact arithmetic: 2000000000 + 2000000000 becomes 2147483647.
std::optional<int> Apply(int op, int a, int b) {
    switch (op) {
        case kPlus:
            return Clamp32(int64_t{a} + b);
        case kMultiply:
            return Clamp32(int64_t{a} * b);
        case kMinus:
            return Clamp32(int64_t{a} - b);
        default:
            return std::nullopt;
    }
}

bool KnownOp(int op) { return op == kPlus || op == kMultiply || op == kMinus; }

std::optional<int> EvaluateRow3(int op, int a, int b) { return Apply(op, a, b); }

// Multiplication binds first; everything else reads left to right.
std::optional<int> EvaluateRow4(int op1, int op2, int a, int b, int c) {
    // Checking both codes first means the inner Apply calls cannot come back empty when they are
    // dereferenced. 2 + 3 * 4 takes the next line and gives 14; 2 * 3 - 4 goes left to right and
    // gives 2.
    if (!KnownOp(op1) || !KnownOp(op2)) return std::nullopt;
    if (op2 == kMultiply && op1 != kMultiply) return Apply(op1, a, *Apply(kMultiply, b, c));
    return Apply(op2, *Apply(op1, a, b), c);
}

bool Same(const SceneObject& candidate, const Ref<SceneObject>& picture) {
    return picture && candidate.name == picture->name;
}

std::size_t DistinctNames(const std::vector<Ref<SceneObject>>& templates) {
    std::set<std::string> names;
    for (const auto& t : templates)
        if (t) names.insert(t->name);
    return names.size();
}

std::size_t Present(const std::vector<Ref<SceneObject>>& templates) {
    std::size_t n = 0;
    for (const auto& t : templates)
        if (t) ++n;
    return n;
}

Ref<SceneObject> Pick(const std::vector<Ref<SceneObject>>& templates) {
    if (templates.empty()) return {};
    return templates[static_cast<std::size_t>(Random::Int(0, static_cast<int>(templates.size())))];
}

// The first text widget of the number box with that tag, or of its children.
Text& BoxText(std::string_view tag) {
    SceneObject& box = Scene::FindWithTag(tag);
    if (auto* text = box.GetComponentInChildren<Text>()) return *text;
    throw LookupError("No text widget in the number box \"" + box.name + "\"");
}

std::string Plural(std::size_t n, const std::string& word) { return n == 1 ? word : word + "s"; }

}  // namespace

// ---- start sequence ----------------------------------------------------------------------------

void GameManager::Start() {
    GameInfo::GameSelected(1);
    GetDifficult();
    CreateElementsAndSigns();
    CalculateLogic();
}

void GameManager::GetDifficult() { difficult = GameInfo::Difficult(); }

void GameManager::CreateElementsAndSigns() {
    // Logic puzzles only turn up in the biggest layout, for the middle chosen difficulties.
    if (GameInfo::DifficultPlayerSelected() == 2 && GameInfo::Difficult() == 5) {
        // The draw is 1 to 9, so one value in nine passes here, against two (8 and 9) in the
        // branch below.
        if (Random::Int(1, 10) >= 9) {
            logic = true;
            Log::Info("LOGIC");
        }
    } else if (GameInfo::DifficultPlayerSelected() == 3 && GameInfo::Difficult() == 5) {
        if (Random::Int(1, 10) >= 8) {
            logic = true;
            Log::Info("LOGIC");
        }
    }
    SignArrayInit();
    // An early return leaves no grid: nothing is added to elementList, so CalculateSolution finds
    // no entries and leaves solution as it was.
    if (difficult < 0 || difficult > 5) return;
    const Layout& layout = kLayouts[difficult];
    if (!HasEnoughPictures(layout.rows)) return;
    GenerateElements(layout.rows, layout.columns);
}

bool GameManager::HasEnoughPictures(int maxRows) const {
    // Each row but the last of a puzzle introduces a picture of its own, which redraws until it
    // differs from the earlier ones.
    const std::size_t needed = maxRows <= 2 ? 1 : maxRows == 3 ? 2 : 3;
    // With too few different names DrawCandidate would loop for ever; names count once because
    // Same compares nothing else. A logic puzzle draws from the accessory list everywhere except
    // row 3, column 2, which takes a dressed ghost, so the two lists are checked separately.
    if (LogicPuzzle()) {
        std::size_t found = DistinctNames(elementLogicGhostStuffTemplates);
        if (found < needed) {
            Log::Error("Calculus needs at least " + std::to_string(needed) + " distinct logic accessory " +
                       Plural(needed, "picture") + ", found " + std::to_string(found));
            return false;
        }
        std::size_t ghosts = Present(elementLogicGhostTemplates);
        if (ghosts == 0) {
            Log::Error("Calculus needs at least 1 dressed-ghost picture, found 0");
            return false;
        }
        return true;
    }
    std::size_t found = DistinctNames(elementTemplates);
    if (found < needed) {
        Log::Error("Calculus needs at least " + std::to_string(needed) + " distinct ordinary " +
                   Plural(needed, "picture") + ", found " + std::to_string(found));
        return false;
    }
    return true;
}

void GameManager::SignArrayInit() {
    sign = {};
    for (int& s : sign) s = Random::Int(1, 4);
    // Both pictures of the first row are the same here, so A - A would give 0 for any value and no
    // clue to it.
    if (difficult == 0 || difficult == 1 || difficult == 2) {
        // The first row of the small layouts never subtracts.
        sign[0] = Random::Int(1, 3);
        // The smallest layout shows one "+" row and one "*" row.
        if (difficult == 0) sign[2] = sign[0] == kPlus ? kMultiply : kPlus;
    }
    // "A - B * C" is turned into "A * B - C" in the middle rows of the bigger layouts.
    auto exchange = [this](int a, int b) {
        // Left alone, B - A * B with A = 1 would total 0 for any B, so the row could not fix its
        // new picture's value. After the swap it reads B * A - A or B * B - A in the second row,
        // since PlacePicture puts no new picture behind a minus.
        if (sign[a] == kMinus && sign[b] == kMultiply) {
            sign[a] = kMultiply;
            sign[b] = kMinus;
        }
    };
    if (difficult == 4) exchange(2, 3);
    if (difficult == 5) {
        exchange(2, 3);
        exchange(4, 5);
    }
}

void GameManager::GenerateElements(int maxRows, int maxColumns) {
    float y = 3.58f;
    for (int i = 0; i < maxRows; ++i) {
        float x = -1.95f;
        for (int j = 0; j < maxColumns; ++j) {
            CreateElement(i, j, x, y, maxRows, maxColumns);
            x += 1.2f;
        }
        y += -1.5f;
    }
}

void GameManager::CreateElement(int i, int j, float x, float y, int maxRows, int maxColumns) {
    // The last cell of the grid is the question. In a three-column layout x comes in as 0.45 and
    // ends at 0.65; with four columns it goes from 1.65 to 1.77.
    if (i == maxRows - 1 && j == maxColumns - 1) {
        if (j == 2) x += 0.08f;
        Scene::Instantiate(*elementSignQuestionMark, Vec3{x + 0.12f, y, 0});
    } else if (j < maxColumns - 1) {
        PlacePicture(i, j, x, y, maxRows);
        // The picture before the last column is followed by "=", the others by an operator. In a
        // four-column layout row 1 uses codes 2 and 3; in a three-column one it uses only code 2.
        if (j < maxColumns - 2) {
            int code = sign[static_cast<std::size_t>(2 * i + j)];
            CreateSign(x, y, code == kPlus ? "+" : code == kMultiply ? "*" : "-");
        } else {
            CreateSign(x, y, "=");
        }
    } else {
        CreateBoxNumber(x, y, i);
    }
}

void GameManager::CreateSign(float x, float y, const std::string& signText) {
    const Ref<SceneObject>* source = nullptr;
    if (signText == "+")
        source = &elementSignPlus;
    else if (signText == "-")
        source = &elementSignMinus;
    else if (signText == "*")
        source = &elementSignMultiplication;
    else if (signText == "=")
        source = &elementSignEqual;
    if (!source) return;
    // Half the 1.2 column step puts the sign midway between two cells.
    Scene::Instantiate(**source, Vec3{x + 0.6f, y, 0});
}

// Rows 0 to 2 suffice: row 3 exists only in the four-row layouts, where its last cell is the
// question mark instead.
void GameManager::CreateBoxNumber(float x, float y, int i) {
    const Ref<SceneObject>* source = i == 0   ? &numberBox1
                                     : i == 1 ? &numberBox2
                                     : i == 2 ? &numberBox3
                                              : nullptr;
    if (!source) return;
    Scene::Instantiate(**source, Vec3{x + 0.15f, y, 0});
}

// ---- pictures and values -----------------------------------------------------------------------

bool GameManager::LogicPuzzle() const { return logic && GameInfo::Difficult() == 5; }

Ref<SceneObject> GameManager::GetRandomElement() { return Pick(elementTemplates); }

Ref<SceneObject> GameManager::GetLogicElement(const std::string& str, int row, int j) {
    if (j == 2 && row == 3 && str == "ghost") return Pick(elementLogicGhostTemplates);
    return Pick(elementLogicGhostStuffTemplates);
}

Ref<SceneObject> GameManager::RowDraw(int i, int j) {
    return LogicPuzzle() ? GetLogicElement("ghost", i, j) : GetRandomElement();
}

// Tests the instantiated copy rather than the template, because accept compares it with placed
// pictures, which are copies too. Rejects never reach elementList. The loop has no limit of its
// own and relies on HasEnoughPictures having run first.
template <class Accept>
SceneObject& GameManager::DrawCandidate(int i, int j, Vec3 position, Accept accept) {
    for (;;) {
        SceneObject& candidate = Scene::Instantiate(*RowDraw(i, j), position);
        if (accept(candidate)) return candidate;
        Scene::Destroy(candidate);
    }
}

// Each row but the last opens with a picture that differs from the earlier ones and then repeats
// known pictures, so the rows can be solved from the top down. The last row holds only known
// pictures, apart from a logic puzzle's dressed ghost.
void GameManager::PlacePicture(int i, int j, float x, float y, int maxRows) {
    const Vec3 at{x, y, 0};
    auto plusOrTimes = [](int s) { return s == kPlus || s == kMultiply; };
    switch (i) {
        case 0:
            if (!firstElement) {
                firstElement = DrawCandidate(i, j, at, [](const SceneObject&) { return true; });
                GetNewValueForElement(*firstElement, "randomFirst");
                LogElementValue("FIRST", *firstElement, 0, j);
            } else {
                // A copy of the first picture itself, which carries its value.
                tempElement = Scene::Instantiate(*firstElement, at);
                GetNewValueForElement(*tempElement, "tmp");
            }
            break;
        case 1:
            if (maxRows == 2) {
                tempElement =
                    DrawCandidate(i, j, at, [&](const SceneObject& c) { return Same(c, firstElement); });
                GetNewValueForElement(*tempElement, "tmp");
            } else if (!secondElement) {
                secondElement =
                    DrawCandidate(i, j, at, [&](const SceneObject& c) { return !Same(c, firstElement); });
                GetNewValueForElement(*secondElement, "randomSecond");
                LogElementValue("SECOND", *secondElement, 1, j);
            } else {
                // The code to the left of cell (1, j) is sign[2 * 1 + j - 1], hence j + 1. Behind
                // a minus only the first picture is let in: B - B would be 0 for any B and tell
                // nothing of it.
                const int s = sign[static_cast<std::size_t>(j + 1)];
                tempElement = DrawCandidate(i, j, at, [&](const SceneObject& c) {
                    return (firstElement && s == kMinus && Same(c, firstElement)) ||
                           (firstElement && plusOrTimes(s) && Same(c, firstElement)) ||
                           (secondElement && plusOrTimes(s) && Same(c, secondElement));
                });
                GetNewValueForElement(*tempElement, "tmp");
            }
            break;
        case 2:
            if (maxRows == 3) {
                tempElement = DrawCandidate(i, j, at, [&](const SceneObject& c) {
                    return Same(c, firstElement) || Same(c, secondElement);
                });
                GetNewValueForElement(*tempElement, "tmp");
            } else if (!thirdElement) {
                thirdElement = DrawCandidate(i, j, at, [&](const SceneObject& c) {
                    return !Same(c, firstElement) && !Same(c, secondElement);
                });
                GetNewValueForElement(*thirdElement, "randomThird");
                LogElementValue("THIRD", *thirdElement, 2, j);
            } else {
                // The same rule one row down: the code to the left is sign[2 * 2 + j - 1], hence j
                // + 3, and behind a minus the new third picture is refused.
                const int s = sign[static_cast<std::size_t>(j + 3)];
                tempElement = DrawCandidate(i, j, at, [&](const SceneObject& c) {
                    return (firstElement && s == kMinus && Same(c, firstElement)) ||
                           (secondElement && s == kMinus && Same(c, secondElement)) ||
                           (firstElement && plusOrTimes(s) && Same(c, firstElement)) ||
                           (secondElement && plusOrTimes(s) && Same(c, secondElement)) ||
                           (thirdElement && plusOrTimes(s) && Same(c, thirdElement));
                });
                GetNewValueForElement(*tempElement, "tmp");
            }
            break;
        case 3:
            if (LogicPuzzle() && j == 2) {
                tempElement = Scene::Instantiate(*GetLogicElement("ghost", 3, 2), at);
                GetNewValueForElement(*tempElement, "logic");
            } else {
                tempElement = DrawCandidate(i, j, at, [&](const SceneObject& c) {
                    return Same(c, firstElement) || Same(c, secondElement) || Same(c, thirdElement);
                });
                GetNewValueForElement(*tempElement, "tmp");
            }
            break;
        default:
            break;
    }
}

// Gives a placed picture its value by the rule named in str and appends it to elementList. It must
// run exactly once per picture, in reading order, because the totals find a picture by index: with
// three pictures a row, row 2, column 1 is entry 7.
void GameManager::GetNewValueForElement(SceneObject& element, const std::string& str) {
    Element& e = element.RequireComponent<Element>();
    auto valueOf = [](const Ref<SceneObject>& picture) { return picture->RequireComponent<Element>().value; };
    if (str == "logic") {
        // A picture that is not among the three placed ones counts as 0. With 4Fantasma(Clone) at
        // 3 and 18Corbata(Clone) at 5, 13FantasmaCorbata(Clone) becomes 8.
        int ghost = 0, tie = 0, glasses = 0;
        for (const Ref<SceneObject>* picture : {&firstElement, &secondElement, &thirdElement}) {
            if (!*picture) continue;
            const std::string& name = (*picture)->name;
            if (name == "4Fantasma(Clone)")
                ghost = valueOf(*picture);
            else if (name == "18Corbata(Clone)")
                tie = valueOf(*picture);
            else if (name == "19GafasDeSol(Clone)")
                glasses = valueOf(*picture);
        }
        if (element.name == "13FantasmaCorbata(Clone)")
            e.value = Clamp32(int64_t{ghost} + tie);
        else if (element.name == "16FantasmaGafas(Clone)")
            e.value = Clamp32(int64_t{ghost} + glasses);
        else if (element.name == "14FantasmaCorbataGafas(Clone)")
            e.value = Clamp32(int64_t{ghost} + tie + glasses);
        else
            Log::Warning("ERROR calculo en fantasma con accesorios. Revisar si pone nombre + (Clone)");
        Log::Info("Valor Fantasma vestido: " + std::to_string(e.value));
    } else if (str == "randomFirst") {
        e.value = Random::Int(1, 10);
    } else if (str == "randomSecond") {
        // Nine values are possible and at most two are taken, so the redraws can end, and
        // different pictures get different numbers.
        const int first = valueOf(firstElement);
        do e.value = Random::Int(1, 10);
        while (e.value == first);
    } else if (str == "randomThird") {
        const int first = valueOf(firstElement), second = valueOf(secondElement);
        do e.value = Random::Int(1, 10);
        while (e.value == first || e.value == second);
    } else if (str == "tmp") {
        // A repeat takes the value of the placed picture with the same name. With no match it
        // keeps the value it was instantiated with, which serves a copy of the first picture
        // either way.
        if (Same(element, firstElement))
            e.value = valueOf(firstElement);
        else if (Same(element, secondElement))
            e.value = valueOf(secondElement);
        else if (Same(element, thirdElement))
            e.value = valueOf(thirdElement);
    }
    elementList.emplace_back(&e);
}

void GameManager::LogElementValue(const std::string& str, SceneObject& element, int i, int j) {
    if (!debug) return;
    Log::Info(str + " Element(" + std::to_string(i) + "," + std::to_string(j) + "): " + element.name +
              " value: " + std::to_string(element.RequireComponent<Element>().value));
}

// ---- row totals and solution -------------------------------------------------------------------

bool GameManager::EntryValue(std::size_t index, int& value) const {
    if (index >= elementList.size() || !elementList[index]) return false;
    value = elementList[index]->value;
    return true;
}

void GameManager::CalculateLogic() {
    if (debug) {
        std::string codes = "sign[";
        for (std::size_t k = 0; k < sign.size(); ++k) {
            if (k > 0) codes += ',';
            codes += std::to_string(sign[k]);
        }
        Log::Info(codes + "]");
        std::string values = "elementList: ";
        for (const auto& e : elementList) {
            values += std::to_string(e ? e->value : 0);
            values += ", ";
        }
        Log::Info(values);
    }
    // A two-row layout sets only the first picture and a three-row one the first two, and just
    // those rows have number boxes, so each box is looked up only when its picture exists.
    if (firstElement) CalculateNumberText(BoxText("NumberBox1"), "firstElement");
    if (secondElement) CalculateNumberText(BoxText("NumberBox2"), "secondElement");
    if (thirdElement) CalculateNumberText(BoxText("NumberBox3"), "thirdElement");
    CalculateSolution();
}

void GameManager::CalculateNumberText(Text& numberText, const std::string& ele) {
    if (difficult < 0 || difficult > 5) {
        Log::Warning("Difficult ERROR. Change the difficult to correct value.");
        return;
    }
    int r = 0;
    if (ele == "firstElement")
        r = 0;
    else if (ele == "secondElement")
        r = 1;
    else if (ele == "thirdElement")
        r = 2;
    else
        Log::Warning("CalculateNumberText ERROR");

    std::optional<int> result;
    int a = 0, b = 0, c = 0;
    // Row r owns codes 2r and 2r + 1 in every layout; three-column rows leave the second unused.
    // Difficulty 4 with r = 1 reads codes 2 and 3 and entries 3 to 5.
    const auto op1 = sign[static_cast<std::size_t>(2 * r)], op2 = sign[static_cast<std::size_t>(2 * r + 1)];
    if (difficult >= 3) {
        const auto first = static_cast<std::size_t>(3 * r);
        if (EntryValue(first, a) && EntryValue(first + 1, b) && EntryValue(first + 2, c))
            result = EvaluateRow4(op1, op2, a, b, c);
    } else {
        const auto first = static_cast<std::size_t>(2 * r);
        if (EntryValue(first, a) && EntryValue(first + 1, b)) result = EvaluateRow3(op1, a, b);
    }
    numberText.text = result ? std::to_string(*result) : "ERROR";
}

void GameManager::CalculateSolution() {
    int a = 0, b = 0, c = 0;
    if (difficult >= 0 && difficult <= 2) {
        const auto r = static_cast<std::size_t>(difficult + 1);
        if (EntryValue(2 * r, a) && EntryValue(2 * r + 1, b))
            if (auto result = EvaluateRow3(sign[2 * r], a, b)) solution = *result;
    } else if (difficult >= 3 && difficult <= 5) {
        // Difficulty 5 gives row 3: entries 9 to 11 and codes 6 and 7. SignArrayInit does not swap
        // the last row's codes, so a minus before a multiply can occur here and the product goes
        // first.
        const auto r = static_cast<std::size_t>(difficult - 2);
        if (EntryValue(3 * r, a) && EntryValue(3 * r + 1, b) && EntryValue(3 * r + 2, c))
            if (auto result = EvaluateRow4(sign[2 * r], sign[2 * r + 1], a, b, c)) solution = *result;
    }
    if (debug) Log::Info("SOLUTION = " + std::to_string(solution));
}

// ---- game loop ---------------------------------------------------------------------------------

void GameManager::Update() {
    if (GameInfo::TimeInfo() <= 0) ShowScore();
    if (Input::BackPressed()) {
        // MainMenu::StartGameButton tests this counter, so leaving for the menu can bring its next
        // ad forward.
        GameInfo::ShowAd(GameInfo::SaturatingAdd(GameInfo::ShowAd(), 1));
        Scene::Load("MainMenuScene");
    }
}

void GameManager::ShowScore() { Scene::Load("ScoreScene"); }

// Reloading the scene goes through Start again and draws a new puzzle.
void GameManager::RestartLevel() { Scene::Load("CalculusScene"); }

}  // namespace mt
