// Which picture fills each cell, the hidden values, the dressed ghosts and the debug lines.
#include <functional>
#include <set>

#include "CalculusFixture.hpp"
#include "scenes/Scenes.hpp"

namespace mt::test {
namespace {

// The real scene with its scene data changed by `edit` before the puzzle is built.
void RegisterVariant(TestGame& game, const std::string& name,
                     std::function<void(Engine&, GameManager&)> edit) {
    // The builder runs at a later load, when this function has already returned, so `edit` is
    // captured by value. The scene must be built first, because the edit needs the GameManager
    // that BuildCalculusScene creates.
    game.engine.RegisterScene(name, [edit](Engine& engine) {
        BuildCalculusScene(engine);
        edit(engine, engine.FindByName("GameManager")->RequireComponent<GameManager>());
    });
}

// Differs from CalculusScene in the debug switch alone, so a test can load either under the same
// script and compare the two.
void RegisterQuiet(TestGame& game) {
    RegisterVariant(game, "QuietCalculus", [](Engine&, GameManager& m) { m.debug = false; });
}

// A 4 x 4 puzzle whose every draw is scripted, with the "-" rules of rows 1 and 2 rejecting
// candidates: Apple, Banana, Grapes are the first, second and third pictures (values 5, 6, 7).
const std::vector<int> kScriptedBigPuzzle = {
    1, 1, 3, 1, 3, 1, 1, 1,  // signs: row 1 and row 2 read "P - P + P"
    0, 5,                    // row 0: Apple = 5
    0, 1, 5, 6,              // row 1: Apple is refused, Banana; 5 is refused, 6
    1, 3, 0,                 // after "-": Banana and Strawberry are refused, Apple
    1,                       // after "+": Banana
    0, 1, 2, 5, 6, 7,        // row 2: Apple and Banana are refused, Grapes; 5 and 6 are refused, 7
    2, 1,                    // after "-": Grapes is refused, Banana
    2,                       // after "+": Grapes
    4, 2, 0, 1,              // last row: Cherries is refused, Grapes, Apple, Banana
};

TEST(CalculusPictures, ScriptedPuzzleFollowsTheRepetitionRules) {
    TestGame game;
    Random::Script(kScriptedBigPuzzle);
    LoadPuzzle(game, 5);
    // Nothing left over means that the puzzle made at least as many draws as the script lists. A
    // refused candidate costs a draw too, so a changed refusal rule shows up here.
    EXPECT_EQ(Random::ScriptLeft(), 0u);

    // Only three of the four columns hold pictures. The later cells of row 0 are copies of the
    // placed first picture and so carry a second "(Clone)"; in the other rows the names have just
    // one.
    const std::vector<std::vector<std::string>> names = {
        {"Apple(Clone)", "Apple(Clone)(Clone)", "Apple(Clone)(Clone)"},
        {"Banana(Clone)", "Apple(Clone)", "Banana(Clone)"},
        {"Grapes(Clone)", "Banana(Clone)", "Grapes(Clone)"},
        {"Grapes(Clone)", "Apple(Clone)", "Banana(Clone)"},
    };
    const std::vector<std::vector<int>> values = {{5, 5, 5}, {6, 5, 6}, {7, 6, 7}, {7, 5, 6}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) {
            SceneObject* p = PictureAt(game, i, j);
            ASSERT_NE(p, nullptr) << i << "," << j;
            EXPECT_EQ(p->name, names[i][j]) << i << "," << j;
            EXPECT_EQ(ValueOf(p), values[i][j]) << i << "," << j;
        }
    GameManager& m = Manager(game);
    // The list follows the placing order, row by row and from left to right, which is the order of
    // `values` read as one line.
    std::vector<int> listed;
    for (auto& e : m.elementList) listed.push_back(e->value);
    EXPECT_EQ(listed, (std::vector<int>{5, 5, 5, 6, 5, 6, 7, 6, 7, 7, 5, 6}));
    // Row 0 is 5 + 5 + 5 = 15, row 1 is 6 - 5 + 6 = 7 and row 2 is 7 - 6 + 7 = 8. The last row has
    // no box; its 7 + 5 + 6 = 18 is the solution.
    EXPECT_EQ(BoxText(game, "NumberBox1"), "15");
    EXPECT_EQ(BoxText(game, "NumberBox2"), "7");
    EXPECT_EQ(BoxText(game, "NumberBox3"), "8");
    EXPECT_EQ(m.solution, 18);
}

// Removal of a refused candidate is deferred: right after the load it can still be found by name
// but is marked as going and is left out of the drawing. The next frame takes it away for good.
TEST(CalculusPictures, RefusedCandidatesAreGoneBeforeTheFrameIsSeen) {
    TestGame game;
    Random::Script(kScriptedBigPuzzle);
    LoadPuzzle(game, 5);
    // Strawberry and Cherries were only ever refused candidates.
    SceneObject* refused = game.engine.FindByName("Strawberry(Clone)");
    ASSERT_NE(refused, nullptr);
    EXPECT_TRUE(refused->Destroying());
    auto drawn = game.engine.DrawOrder();
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), refused), 0);
    std::size_t drawnPictures = 0;
    for (SceneObject* o : drawn)
        if (o->GetComponent<Element>()) ++drawnPictures;
    // Four rows of three pictures; a refused candidate still being drawn would raise the count.
    EXPECT_EQ(drawnPictures, 12u);
    game.Step();
    EXPECT_EQ(game.engine.FindByName("Strawberry(Clone)"), nullptr);
    EXPECT_EQ(game.engine.FindByName("Cherries(Clone)"), nullptr);
}

// Builds 40 seeded puzzles for each of the six layouts and checks every cell against the rules of
// its row, so the rules are tested without knowing the draws.
TEST(CalculusPictures, EveryLayoutRepeatsOnlyThePicturesItMay) {
    for (int difficult = 0; difficult <= 5; ++difficult) {
        const auto [rows, columns] = kLayoutSizes[difficult];
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE("layout " + std::to_string(difficult) + " seed " + std::to_string(seed));
            TestGame game(seed);
            LoadPuzzle(game, difficult);
            GameManager& m = Manager(game);
            const SceneObject* first = PictureAt(game, 0, 0);
            // Each row but the last opens with a new picture. Two rows therefore have only a first
            // one, three rows also a second, and four rows a third; the manager's references must
            // be null for those a layout lacks.
            const SceneObject* second = rows > 2 ? PictureAt(game, 1, 0) : nullptr;
            const SceneObject* third = rows > 3 ? PictureAt(game, 2, 0) : nullptr;
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(m.firstElement.Get(), first);
            EXPECT_EQ(m.secondElement.Get(), second);
            EXPECT_EQ(m.thirdElement.Get(), third);

            // The distinct pictures differ in picture and in value.
            std::set<std::string> distinctNames;
            std::set<int> distinctValues;
            // The sets drop duplicates, so two pictures that share a name or a value make a set
            // smaller than `distinct` below.
            for (const SceneObject* d : {first, second, third}) {
                if (!d) continue;
                distinctNames.insert(d->name);
                distinctValues.insert(ValueOf(d));
                EXPECT_GE(ValueOf(d), 1);
                EXPECT_LE(ValueOf(d), 9);
            }
            const std::size_t distinct = rows == 2 ? 1 : rows == 3 ? 2 : 3;
            EXPECT_EQ(distinctNames.size(), distinct);
            EXPECT_EQ(distinctValues.size(), distinct);

            // Cells hold separate objects, so pictures are matched by name and then by value, not
            // by address. Null entries stand for pictures the layout does not have and are
            // skipped.
            auto isOneOf = [](const SceneObject* p, std::initializer_list<const SceneObject*> allowed) {
                for (const SceneObject* a : allowed)
                    if (a && a->name == p->name) return ValueOf(p) == ValueOf(a);
                return false;
            };
            // Counts the cells in reading order and must stay in step with elementList. The check
            // after the loops then shows that the list has no entries beyond the visible cells.
            std::size_t index = 0;
            for (int i = 0; i < rows; ++i) {
                for (int j = 0; j < columns - 1; ++j) {
                    const SceneObject* p = PictureAt(game, i, j);
                    ASSERT_NE(p, nullptr) << i << "," << j;
                    ASSERT_LT(index, m.elementList.size());
                    EXPECT_EQ(&m.elementList[index++]->GetObject(), p) << "placing order " << i << "," << j;
                    if (i == 0) {
                        if (j > 0) {
                            // The name grows by exactly one suffix in each later cell of row 0, so
                            // these are all copies of the first picture and not copies of copies.
                            EXPECT_EQ(p->name, first->name + "(Clone)");
                            EXPECT_EQ(ValueOf(p), ValueOf(first));
                        }
                    } else if (i == rows - 1) {
                        EXPECT_TRUE(isOneOf(p, {first, second, third})) << i << "," << j;
                    } else if (j > 0) {
                        // Each row owns two slots in `sign`, and the sign to the left of column j
                        // is at 2 * i + j - 1. For row 1, column 2 that is sign[3]; for row 2,
                        // column 1 it is sign[4].
                        const int s = m.sign[2 * i + j - 1];
                        // After "-" a row may not use the picture it introduced itself. Row 1 is
                        // left with the first picture, and row 2 with the first or second. After
                        // any other sign its own picture is allowed as well.
                        if (i == 1 && s == 3)
                            EXPECT_TRUE(isOneOf(p, {first})) << "after - in row 1";
                        else if (i == 1)
                            EXPECT_TRUE(isOneOf(p, {first, second}));
                        else if (s == 3)
                            EXPECT_TRUE(isOneOf(p, {first, second})) << "after - in row 2";
                        else
                            EXPECT_TRUE(isOneOf(p, {first, second, third}));
                    }
                }
            }
            EXPECT_EQ(index, m.elementList.size());
        }
    }
}

// `ghostIndex` is the last scripted draw and picks the dressed ghost; `value` is what that ghost
// must then be worth.
struct GhostCase {
    int ghostIndex;
    std::string name;
    int value;
};

TEST(CalculusPictures, DressedGhostIsWorthTheGhostPlusWhatItWears) {
    // The plain ghost is worth 2, the tie 7 and the sunglasses 4, so the three dressed ghosts come
    // to 9, 6 and 13.
    const GhostCase cases[] = {
        {0, "13FantasmaCorbata(Clone)", 2 + 7},
        {1, "16FantasmaGafas(Clone)", 2 + 4},
        {2, "14FantasmaCorbataGafas(Clone)", 2 + 7 + 4},
    };
    for (bool quiet : {false, true}) {
        for (const GhostCase& c : cases) {
            SCOPED_TRACE(c.name + (quiet ? " quiet" : ""));
            TestGame game;
            RegisterQuiet(game);
            Random::Script({8,                                 // chosen difficulty 3: a logic puzzle
                            1, 1, 1,           1, 1, 1, 1, 1,  // every sign "+"
                            0, 2,                              // the ghost, worth 2
                            1, 7, 0,           0,              // the tie, worth 7
                            2, 4, 0,           0,              // the sunglasses, worth 4
                            1, 2, c.ghostIndex});              // last row: tie, sunglasses, a dressed ghost
            // Both settings have to be in place before the load, since loading the scene builds
            // the puzzle.
            GameInfo::DifficultPlayerSelected(3);
            GameInfo::Difficult(5);
            game.Load(quiet ? "QuietCalculus" : "CalculusScene");
            EXPECT_EQ(Random::ScriptLeft(), 0u);
            SceneObject* dressed = PictureAt(game, 3, 2);
            ASSERT_NE(dressed, nullptr);
            EXPECT_EQ(dressed->name, c.name);
            EXPECT_EQ(ValueOf(dressed), c.value);
            EXPECT_EQ(PictureAt(game, 0, 0)->name, "4Fantasma(Clone)");
            EXPECT_TRUE(Logged(LogLevel::Info, "Valor Fantasma vestido: " + std::to_string(c.value)));
            // The line with the dressed ghost's value is logged in both scenes, while the "FIRST"
            // line depends on the debug switch.
            EXPECT_EQ(Logged(LogLevel::Info, "FIRST Element(0,0): 4Fantasma(Clone) value: 2"), !quiet);
            // The last row is tie + sunglasses + dressed ghost: for the first case 7 + 4 + 9 = 20.
            EXPECT_EQ(Manager(game).solution, 7 + 4 + c.value);
        }
    }
}

TEST(CalculusPictures, DebugLinesTellThePuzzleAndCanBeSwitchedOff) {
    const std::vector<std::string> debugLines = {
        "FIRST Element(0,0): Apple(Clone) value: 5",         "SECOND Element(1,0): Banana(Clone) value: 6",
        "THIRD Element(2,0): Grapes(Clone) value: 7",        "sign[1,1,3,1,3,1,1,1]",
        "elementList: 5, 5, 5, 6, 5, 6, 7, 6, 7, 7, 5, 6, ", "SOLUTION = 18",
    };
    // Indexed by `quiet`: slot 0 is the run with debug lines, slot 1 the run without.
    std::vector<std::string> boxes[2];
    int solutions[2] = {0, 0};
    for (bool quiet : {false, true}) {
        TestGame game;
        RegisterQuiet(game);
        Random::Script(kScriptedBigPuzzle);
        GameInfo::Difficult(5);
        game.Load(quiet ? "QuietCalculus" : "CalculusScene");
        EXPECT_EQ(Manager(game).debug, !quiet);
        std::vector<std::string> info;
        // Only Info entries count, so a warning or error from loading does not disturb the
        // comparison. The whole list is compared, which also fixes the order of the lines and
        // rules out extra ones.
        for (const LogEntry& e : Log::Take())
            if (e.level == LogLevel::Info) info.push_back(e.text);
        // The streamed text is evaluated only when the check fails, so front() is never called on
        // an empty list.
        if (quiet)
            EXPECT_TRUE(info.empty()) << info.front();
        else
            EXPECT_EQ(info, debugLines);
        for (const char* tag : {"NumberBox1", "NumberBox2", "NumberBox3"})
            boxes[quiet].push_back(BoxText(game, tag));
        solutions[quiet] = Manager(game).solution;
    }
    // Both runs used the same script, so any difference would mean that writing the debug lines
    // changes the puzzle.
    EXPECT_EQ(boxes[0], boxes[1]);
    EXPECT_EQ(solutions[0], solutions[1]);
}

// Difficulty -1 selects no layout: nothing is placed, the list line ends after its prefix and the
// solution stays 0.
TEST(CalculusPictures, DebugLineOfAnEmptyPuzzle) {
    TestGame game;
    GameInfo::Difficult(-1);
    game.Load("CalculusScene");
    EXPECT_TRUE(Logged(LogLevel::Info, "elementList: "));
    EXPECT_TRUE(Logged(LogLevel::Info, "SOLUTION = 0"));
}

struct ShortCase {
    std::string what;
    int difficult, chosen;
    std::vector<int> script;  // a logic roll, where one is needed
    std::function<void(Engine&, GameManager&)> edit;
    std::string error;  // empty: the puzzle is built
};

TEST(CalculusPictures, TooFewDistinctPicturesAreReportedInsteadOfRedrawingForever) {
    // `keep` makes an edit that cuts the ordinary pictures down to the first n. The inner lambda
    // holds its own copy of n, because it runs long after `keep` has returned.
    auto keep = [](std::size_t n) { return [n](Engine&, GameManager& m) { m.elementTemplates.resize(n); }; };
    // Pictures count as distinct by name: the second template is another object called "Apple", so
    // the two together are reported as one.
    auto twoApples = [](Engine& engine, GameManager& m) {
        SceneObject& other = engine.CreateTemplate("Apple");
        other.AddComponent<Element>();
        m.elementTemplates = {m.elementTemplates[0], Ref<SceneObject>(other)};
    };
    // A layout needs one distinct picture fewer than it has rows: 1 for two rows, 2 for three, 3
    // for four. The accessory and dressed-ghost lists matter only when the roll makes a logic
    // puzzle, so two accessories fail with a roll of 9 but pass with a roll of 1.
    const ShortCase cases[] = {
        {"one picture, 4 rows",
         2,
         0,
         {},
         keep(1),
         "Calculus needs at least 3 distinct ordinary pictures, found 1"},
        {"two pictures, 4 rows",
         5,
         0,
         {},
         keep(2),
         "Calculus needs at least 3 distinct ordinary pictures, found 2"},
        {"same name twice",
         1,
         0,
         {},
         twoApples,
         "Calculus needs at least 2 distinct ordinary pictures, found 1"},
        {"none at all", 0, 0, {}, keep(0), "Calculus needs at least 1 distinct ordinary picture, found 0"},
        {"two accessories",
         5,
         2,
         {9},
         [](Engine&, GameManager& m) { m.elementLogicGhostStuffTemplates.resize(2); },
         "Calculus needs at least 3 distinct logic accessory pictures, found 2"},
        {"no dressed ghost",
         5,
         2,
         {9},
         [](Engine&, GameManager& m) { m.elementLogicGhostTemplates.clear(); },
         "Calculus needs at least 1 dressed-ghost picture, found 0"},
        {"one picture, 2 rows", 0, 0, {}, keep(1), ""},
        {"one picture, 2 rows of 4", 3, 0, {}, keep(1), ""},
        {"two pictures, 3 rows", 4, 0, {}, keep(2), ""},
        {"two accessories, no logic",
         5,
         2,
         {1},
         [](Engine&, GameManager& m) { m.elementLogicGhostStuffTemplates.resize(2); },
         ""},
    };
    for (const ShortCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame game;
        RegisterVariant(game, "ShortCalculus", c.edit);
        // The script covers at most the logic roll. Once it is used up, draws go on without it,
        // which is how the cases that succeed still get a full puzzle.
        Random::Script(c.script);
        GameInfo::DifficultPlayerSelected(c.chosen);
        GameInfo::Difficult(c.difficult);
        game.Load("ShortCalculus");
        const std::size_t pictures = PicturesOf(game).size();
        if (c.error.empty()) {
            const auto [rows, columns] = kLayoutSizes[c.difficult];
            // Layout 3, with 2 rows of 4 columns, must give 2 * 3 = 6 pictures even though only
            // one kind is available.
            EXPECT_EQ(pictures, static_cast<std::size_t>(rows * (columns - 1)));
            EXPECT_FALSE(Log::Contains(LogLevel::Error, "Calculus needs"));
        } else {
            // A shortage stops the puzzle before anything is placed: no pictures, no question mark
            // and a solution of 0, instead of a half-filled grid.
            EXPECT_TRUE(Logged(LogLevel::Error, c.error));
            EXPECT_EQ(pictures, 0u);
            EXPECT_TRUE(Named(game, "QuestionMark(Clone)").empty());
            EXPECT_EQ(Manager(game).solution, 0);
            // The scene still runs: the clock goes on.
            const float before = GameInfo::TimeInfo();
            game.Step(3);
            EXPECT_EQ(game.SceneName(), "ShortCalculus");
            EXPECT_LT(GameInfo::TimeInfo(), before);
        }
    }
}

}  // namespace
}  // namespace mt::test
