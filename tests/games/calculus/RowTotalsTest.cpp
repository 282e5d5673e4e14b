// Row results in the number boxes and the solution of the last row.
#include "CalculusFixture.hpp"

namespace mt::test {
namespace {

struct PrecedenceCase {
    int op1, op2;
    int a, b, c;
    int expected;
    const char* reads;
};

// A 4 x 4 puzzle whose first, second and third pictures are worth a, b and c, every row "+" but
// the last, which reads "a op1 b op2 c".
std::vector<int> LastRowScript(const PrecedenceCase& c) {
    return {1, 1,   1, 1, 1, 1, c.op1, c.op2,  // signs
            0, c.a,                            // row 0: Apple
            1, c.b, 0, 0,                      // row 1: Banana, Apple, Apple
            2, c.c, 0, 0,                      // row 2: Grapes, Apple, Apple
            0, 1,   2};                        // last row: Apple, Banana, Grapes
}

TEST(CalculusRowTotals, LastRowMultipliesFirstThenReadsLeftToRight) {
    const PrecedenceCase cases[] = {
        {3, 2, 7, 3, 2, 1, "7 - 3 * 2"},  {1, 2, 2, 3, 4, 14, "2 + 3 * 4"},  {2, 3, 2, 3, 4, 2, "2 * 3 - 4"},
        {3, 3, 9, 8, 7, -6, "9 - 8 - 7"}, {2, 2, 9, 8, 7, 504, "9 * 8 * 7"}, {2, 1, 2, 3, 4, 10, "2 * 3 + 4"},
        {3, 1, 2, 3, 4, 3, "2 - 3 + 4"},  {1, 3, 2, 3, 4, 1, "2 + 3 - 4"},   {1, 1, 2, 3, 4, 9, "2 + 3 + 4"},
    };
    for (const PrecedenceCase& c : cases) {
        SCOPED_TRACE(c.reads);
        TestGame game;
        Random::Script(LastRowScript(c));
        LoadPuzzle(game, 5);
        EXPECT_EQ(Random::ScriptLeft(), 0u);
        GameManager& m = Manager(game);
        EXPECT_EQ(m.solution, c.expected);
        EXPECT_EQ(BoxText(game, "NumberBox1"), std::to_string(3 * c.a));
        EXPECT_EQ(BoxText(game, "NumberBox2"), std::to_string(c.b + 2 * c.a));
        EXPECT_EQ(BoxText(game, "NumberBox3"), std::to_string(c.c + 2 * c.a));
    }
}

TEST(CalculusRowTotals, ThreeColumnRowsUseTheirOneSign) {
    struct Case {
        int op, b, c, expected;
    };
    // Layout 2: the last row reads "Grapes op Banana".
    const Case cases[] = {{1, 3, 8, 11}, {2, 3, 8, 24}, {3, 3, 8, 5}, {3, 8, 3, -5}};
    for (const Case& c : cases) {
        SCOPED_TRACE("op " + std::to_string(c.op));
        TestGame game;
        Random::Script({1, 1, 3, 1, 1, 1, c.op, 1, 2,  // signs, then row 0 redrawn as "*"
                        0, 2,                          // row 0: Apple = 2, "2 * 2"
                        1, c.b, 0,                     // row 1: Banana, then "-" Apple
                        2, c.c, 0,                     // row 2: Grapes, then "+" Apple
                        2, 1});                        // last row: Grapes, Banana
        LoadPuzzle(game, 2);
        EXPECT_EQ(Random::ScriptLeft(), 0u);
        EXPECT_EQ(BoxText(game, "NumberBox1"), "4");
        EXPECT_EQ(BoxText(game, "NumberBox2"), std::to_string(c.b - 2));
        EXPECT_EQ(BoxText(game, "NumberBox3"), std::to_string(c.c + 2));
        EXPECT_EQ(Manager(game).solution, c.expected);
    }
}

// What a player computes from the grid: products first, then sums and differences left to right.
int Evaluate(std::vector<int> values, std::vector<int> ops) {
    for (std::size_t k = 0; k < ops.size();) {
        if (ops[k] == 2) {
            values[k] *= values[k + 1];
            values.erase(values.begin() + static_cast<long>(k) + 1);
            ops.erase(ops.begin() + static_cast<long>(k));
        } else {
            ++k;
        }
    }
    int total = values[0];
    for (std::size_t k = 0; k < ops.size(); ++k)
        total = ops[k] == 1 ? total + values[k + 1] : total - values[k + 1];
    return total;
}

TEST(CalculusRowTotals, BoxesShowTheRowsAPlayerReadsAndOnlyRowsWithABox) {
    for (int difficult = 0; difficult <= 5; ++difficult) {
        const auto [rows, columns] = kLayoutSizes[difficult];
        for (uint64_t seed = 1; seed <= 25; ++seed) {
            SCOPED_TRACE("layout " + std::to_string(difficult) + " seed " + std::to_string(seed));
            TestGame game(seed);
            LoadPuzzle(game, difficult);
            GameManager& m = Manager(game);
            for (int i = 0; i < rows; ++i) {
                std::vector<int> values, ops;
                for (int j = 0; j < columns - 1; ++j) values.push_back(ValueOf(PictureAt(game, i, j)));
                for (int k = 0; k < columns - 2; ++k) ops.push_back(m.sign[2 * i + k]);
                const int total = Evaluate(values, ops);
                const std::string tag = "NumberBox" + std::to_string(i + 1);
                if (i < rows - 1)
                    EXPECT_EQ(BoxText(game, tag), std::to_string(total)) << "row " << i;
                else
                    EXPECT_EQ(m.solution, total);
            }
            for (int i = rows; i <= 3; ++i)
                EXPECT_EQ(game.engine.FindWithTag("NumberBox" + std::to_string(i)), nullptr);
        }
    }
}

}  // namespace
}  // namespace mt::test
