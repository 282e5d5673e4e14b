// The grid of each layout difficulty: what stands where, and the sign rows.
#include <array>
#include <set>

#include "CalculusFixture.hpp"

namespace mt::test {
namespace {

// Expected counts and positions for one layout. The counts follow from its size: 3 rows by 4
// columns give 3 * 3 = 9 pictures, 3 * 2 = 6 operators, 3 equals signs and 2 boxes, because the
// last row ends in the question mark instead of a box.
struct LayoutCase {
    int difficult;
    int pictures, operators, equals, boxes;
    float boxX, questionX, questionY;
};

// Where a player finds the parts of each layout, in world units.
const LayoutCase kLayoutCases[] = {
    {0, 4, 2, 2, 1, 0.60f, 0.65f, 2.08f},  {1, 6, 3, 3, 2, 0.60f, 0.65f, 0.58f},
    {2, 8, 4, 4, 3, 0.60f, 0.65f, -0.92f}, {3, 6, 4, 2, 1, 1.80f, 1.77f, 2.08f},
    {4, 9, 6, 3, 2, 1.80f, 1.77f, 0.58f},  {5, 12, 8, 4, 3, 1.80f, 1.77f, -0.92f},
};
// The signs stand halfway between neighbouring columns: (-1.95 - 0.75) / 2 = -1.35. Entry j is the
// gap to the right of picture j.
const float kSignX[] = {-1.35f, -0.15f, 1.05f};

// Codes are 1 for plus and 2 for times; any other value is read as minus, which the game codes as
// 3.
std::string SignName(int code) {
    return code == 1 ? "SignPlus(Clone)" : code == 2 ? "SignMultiplication(Clone)" : "SignMinus(Clone)";
}

TEST(CalculusLayout, EachLayoutPlacesItsPicturesSignsBoxesAndQuestionMark) {
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE("layout " + std::to_string(c.difficult));
        // A fixed seed for each layout, 40 to 45, makes a failing grid repeatable.
        TestGame game(40 + static_cast<uint64_t>(c.difficult));
        LoadPuzzle(game, c.difficult);
        GameManager& manager = Manager(game);
        const auto [rows, columns] = kLayoutSizes[c.difficult];

        EXPECT_EQ(PicturesOf(game).size(), static_cast<std::size_t>(c.pictures));
        EXPECT_EQ(manager.elementList.size(), static_cast<std::size_t>(c.pictures));
        EXPECT_EQ(Named(game, "SignPlus(Clone)").size() + Named(game, "SignMinus(Clone)").size() +
                      Named(game, "SignMultiplication(Clone)").size(),
                  static_cast<std::size_t>(c.operators));
        EXPECT_EQ(Named(game, "SignEqual(Clone)").size(), static_cast<std::size_t>(c.equals));
        EXPECT_EQ(Named(game, "QuestionMark(Clone)").size(), 1u);
        std::size_t boxes = 0;
        // Three boxes are the most a layout has. Searching for all three names in the smaller
        // layouts too makes a surplus box show up in the count.
        for (int b = 1; b <= 3; ++b) boxes += Named(game, "NumberBox" + std::to_string(b) + "(Clone)").size();
        EXPECT_EQ(boxes, static_cast<std::size_t>(c.boxes));

        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < columns - 1; ++j) {
                if (i == rows - 1 && j == columns - 1) continue;
                EXPECT_NE(PictureAt(game, i, j), nullptr) << "picture " << i << "," << j;
                SceneObject* s = ObjectAt(game, kSignX[j], kRowY[i]);
                ASSERT_NE(s, nullptr) << "sign " << i << "," << j;
                // The last gap of a row is the equals sign. The others index the codes at two per
                // row even when a row shows only one operator, so row 1 of a 3-column layout reads
                // sign[2] and sign[1] is skipped.
                std::string expected =
                    j == columns - 2 ? "SignEqual(Clone)" : SignName(manager.sign[2 * i + j]);
                EXPECT_EQ(s->name, expected) << "sign " << i << "," << j;
            }
            // The last row is left out because the player has to find its result, so no box may
            // give it away.
            if (i < rows - 1) {
                SceneObject* box = ObjectAt(game, c.boxX, kRowY[i]);
                ASSERT_NE(box, nullptr) << "box of row " << i;
                EXPECT_EQ(box->name, "NumberBox" + std::to_string(i + 1) + "(Clone)");
                EXPECT_EQ(box->tag, "NumberBox" + std::to_string(i + 1));
            }
        }
        SceneObject* question = Named(game, "QuestionMark(Clone)").front();
        EXPECT_TRUE(Near(question->localPosition.x, c.questionX)) << question->localPosition.x;
        EXPECT_TRUE(Near(question->localPosition.y, c.questionY)) << question->localPosition.y;
        EXPECT_EQ(question->localPosition.z, 0);
        // Everything of the puzzle stands at the top level of the scene.
        for (SceneObject* p : PicturesOf(game)) EXPECT_EQ(p->Parent(), nullptr);
    }
}

TEST(CalculusLayout, DifficultyOutsideTheTableBuildsNoGrid) {
    TestGame game;
    // The table ends at 5, so 6 is the first value past it. The scene must still load, with an
    // empty grid and the solution left at 0.
    LoadPuzzle(game, 6);
    EXPECT_TRUE(PicturesOf(game).empty());
    EXPECT_TRUE(Named(game, "QuestionMark(Clone)").empty());
    EXPECT_EQ(Manager(game).solution, 0);
}

// Draws the eight sign codes (and, for the 3-column layouts, the redraw of the first) by script.
void LoadWithSigns(TestGame& game, int difficult, std::vector<int> signs) {
    // The script has to be in place before loading, because the signs are drawn while the scene
    // starts.
    Random::Script(std::move(signs));
    LoadPuzzle(game, difficult);
}

TEST(CalculusSigns, SmallestLayoutHasOnePlusRowAndOneTimesRow) {
    for (int first : {1, 2}) {
        TestGame game;
        // Eight minus codes are drawn first and the ninth number is the redraw of sign[0]. The
        // second row then takes the other of plus and times, whatever was drawn for it: a redraw
        // of 1 gives 2, and 2 gives 1.
        LoadWithSigns(game, 0, {3, 3, 3, 3, 3, 3, 3, 3, first});
        const auto& sign = Manager(game).sign;
        EXPECT_EQ(sign[0], first);
        EXPECT_EQ(sign[2], first == 1 ? 2 : 1);
        EXPECT_EQ(ObjectAt(game, kSignX[0], kRowY[0])->name, SignName(sign[0]));
        EXPECT_EQ(ObjectAt(game, kSignX[0], kRowY[1])->name, SignName(sign[2]));
    }
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        TestGame game(seed);
        LoadPuzzle(game, 0);
        const auto& sign = Manager(game).sign;
        // Comparing sets accepts either order, while two equal signs collapse to one element and
        // fail.
        EXPECT_EQ(std::set<int>({sign[0], sign[2]}), std::set<int>({1, 2})) << "seed " << seed;
    }
}

TEST(CalculusSigns, ThreeColumnLayoutsNeverSubtractInTheFirstRow) {
    for (int difficult : {1, 2}) {
        TestGame scripted;
        // The first row draws a minus and is redrawn as 2, the ninth number. Row two keeps its 3,
        // so the rule is shown to stop at the first row.
        LoadWithSigns(scripted, difficult, {3, 3, 3, 3, 3, 3, 3, 3, 2});
        EXPECT_EQ(Manager(scripted).sign[0], 2);
        EXPECT_EQ(Manager(scripted).sign[2], 3) << "later rows keep their minus";
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            TestGame game(seed);
            LoadPuzzle(game, difficult);
            EXPECT_NE(Manager(game).sign[0], 3) << "layout " << difficult << " seed " << seed;
            // Checks the placed objects as well as the codes, so a minus shown in the top row is
            // caught even if the array is right.
            for (SceneObject* minus : Named(game, "SignMinus(Clone)"))
                EXPECT_FALSE(Near(minus->localPosition.y, kRowY[0]))
                    << "layout " << difficult << " seed " << seed;
        }
    }
}

// The sign codes as drawn, and as they must stand after the exchange, two per row from the top.
struct ExchangeCase {
    int difficult;
    std::vector<int> drawn;
    std::array<int, 8> shown;
};

TEST(CalculusSigns, MinusThenTimesIsExchangedOnlyInTheMiddleRowsOfLayoutsFourAndFive) {
    // Layout 3 has two rows and so no middle one. Layout 4 swaps only row 1, entries 2 and 3, and
    // layout 5 swaps rows 1 and 2, entries 2 to 5; first and last rows keep 3, 2. The fourth case
    // has minus-plus and times-minus in the middle rows, which must stay as drawn.
    const ExchangeCase cases[] = {
        {3, {3, 2, 3, 2, 3, 2, 3, 2}, {3, 2, 3, 2, 3, 2, 3, 2}},
        {4, {3, 2, 3, 2, 3, 2, 3, 2}, {3, 2, 2, 3, 3, 2, 3, 2}},
        {5, {3, 2, 3, 2, 3, 2, 3, 2}, {3, 2, 2, 3, 2, 3, 3, 2}},
        {5, {1, 1, 3, 1, 2, 3, 1, 1}, {1, 1, 3, 1, 2, 3, 1, 1}},
    };
    for (const ExchangeCase& c : cases) {
        SCOPED_TRACE("layout " + std::to_string(c.difficult));
        TestGame game;
        LoadWithSigns(game, c.difficult, c.drawn);
        GameManager& manager = Manager(game);
        // The whole array is compared, including the entries for rows that a smaller layout does
        // not show, which must stay as drawn.
        EXPECT_EQ(manager.sign, c.shown);
        const auto rows = kLayoutSizes[c.difficult].rows;
        for (int i = 0; i < rows; ++i)
            for (int k = 0; k < 2; ++k)
                EXPECT_EQ(ObjectAt(game, kSignX[k], kRowY[i])->name, SignName(c.shown[2 * i + k]))
                    << "row " << i << " sign " << k;
    }
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        for (int difficult : {4, 5}) {
            TestGame game(seed);
            LoadPuzzle(game, difficult);
            const auto& s = Manager(game).sign;
            EXPECT_FALSE(s[2] == 3 && s[3] == 2) << "seed " << seed;
            // Entries 4 and 5 are a middle row only in layout 5. In layout 4 they are the last
            // row, where minus then times is allowed.
            if (difficult == 5) {
                EXPECT_FALSE(s[4] == 3 && s[5] == 2) << "seed " << seed;
            }
        }
    }
}

TEST(CalculusSigns, LogicPuzzlesOnlyAtTheBiggestLayoutForMiddleDifficulties) {
    struct RollCase {
        int chosen, roll;
        bool logic;
    };
    // The pairs sit on both sides of the limit: difficulty 2 takes a 9 but not an 8, difficulty 3
    // takes an 8 but not a 7.
    const RollCase rolls[] = {{2, 9, true}, {2, 8, false}, {3, 8, true}, {3, 7, false}};
    for (const RollCase& c : rolls) {
        SCOPED_TRACE("chosen " + std::to_string(c.chosen) + " roll " + std::to_string(c.roll));
        TestGame game;
        // One scripted number is enough, because the roll is drawn before the signs.
        Random::Script({c.roll});
        LoadPuzzle(game, 5, c.chosen);
        EXPECT_EQ(Manager(game).logic, c.logic);
        EXPECT_EQ(Logged(LogLevel::Info, "LOGIC"), c.logic);
    }
    struct NoRollCase {
        int chosen, difficult;
    };
    // The first three rows have the biggest layout but a difficulty outside the middle; the last
    // three have a middle difficulty but a smaller layout. Both conditions are needed for a logic
    // puzzle.
    const NoRollCase never[] = {{0, 5}, {1, 5}, {4, 5}, {2, 4}, {3, 3}, {2, 2}};
    for (const NoRollCase& c : never) {
        // The roll is random, so a single seed could miss a wrongly allowed logic puzzle; thirty
        // seeds make that far less likely.
        for (uint64_t seed = 1; seed <= 30; ++seed) {
            TestGame game(seed);
            LoadPuzzle(game, c.difficult, c.chosen);
            EXPECT_FALSE(Manager(game).logic) << "chosen " << c.chosen << " layout " << c.difficult;
            EXPECT_FALSE(Logged(LogLevel::Info, "LOGIC"));
        }
    }
}

}  // namespace
}  // namespace mt::test
