// The answer pad: typing, the sign change, the one-steps and the keyboard.
#include "CalculusFixture.hpp"
#include "platform/Input.hpp"

namespace mt::test {
namespace {

// Pad keys as a player names them.
std::string PadButton(const std::string& key) {
    // A key that is not listed is taken as a digit, so "7" gives "PadDigit7". An unknown key is
    // not refused here; it only shows up when Press clicks the resulting name.
    if (key == "C") return "PadClear";
    if (key == "+-") return "PadSign";
    if (key == "-1") return "PadMinusOne";
    if (key == "+1") return "PadPlusOne";
    if (key == "OK") return "PadOk";
    return "PadDigit" + key;
}

struct PadCase {
    const char* what;
    std::vector<std::string> keys;
    std::string shown;
};

class CalculusPad : public ::testing::Test {
protected:
    void SetUp() override { LoadPuzzle(game, 0, 0, 1000); }
    // ASSERT_TRUE leaves only this helper, not the test that called it, so after a missing key the
    // caller goes on to its own checks.
    void Press(const std::vector<std::string>& keys) {
        for (const std::string& k : keys) ASSERT_TRUE(game.Click(PadButton(k))) << k;
    }
    HUD& Hud() { return game.Find("Pad").RequireComponent<HUD>(); }
    TestGame game;
};

TEST_F(CalculusPad, StartsAtZero) {
    EXPECT_EQ(game.Text("PadNumber"), "0");
    EXPECT_EQ(Hud().result, 0);
}

TEST_F(CalculusPad, TypesSignsAndStepsTheNumber) {
    const PadCase cases[] = {
        {"two digits", {"1", "2"}, "12"},
        {"sign change", {"1", "2", "+-"}, "-12"},
        {"digit after the sign change", {"1", "2", "+-", "3"}, "-123"},
        {"leading zeros vanish", {"0", "0", "7"}, "7"},
        {"sign change of zero", {"+-"}, "0"},
        {"from -1 up to 0 then a digit", {"-1", "+1", "5"}, "5"},
        {"below zero", {"-1", "-1"}, "-2"},
        {"one up", {"9", "+1"}, "10"},
        {"clear", {"4", "2", "C"}, "0"},
        {"clear then type", {"4", "C", "8"}, "8"},
        {"negative then minus one", {"5", "+-", "-1"}, "-6"},
    };
    for (const PadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one puzzle, so the number left by the case before must go first. Without
        // this, the 12 of "two digits" would turn "sign change" into -1212.
        Press({"C"});
        Press(c.keys);
        EXPECT_EQ(game.Text("PadNumber"), c.shown);
        EXPECT_EQ(std::to_string(Hud().result), c.shown);
    }
}

// A digit is taken only if the longer number still fits: 214748364 followed by 8 would be
// 2147483648, one too many, so 214748364 stays. Below zero the same 8 fits, as -2147483648 is in
// range. The one-steps stop at either end, and the sign change of the smallest number gives
// 2147483647 because its true opposite does not fit.
TEST_F(CalculusPad, NumbersStayWithinThirtyTwoBits) {
    const PadCase cases[] = {
        {"largest number", {"2", "1", "4", "7", "4", "8", "3", "6", "4", "7"}, "2147483647"},
        {"a digit past the largest is ignored",
         {"2", "1", "4", "7", "4", "8", "3", "6", "4", "7", "0"},
         "2147483647"},
        {"one past the largest is ignored", {"2", "1", "4", "7", "4", "8", "3", "6", "4", "8"}, "214748364"},
        {"ten nines", {"9", "9", "9", "9", "9", "9", "9", "9", "9", "9"}, "999999999"},
        {"one up from the largest", {"2", "1", "4", "7", "4", "8", "3", "6", "4", "7", "+1"}, "2147483647"},
        {"smallest number", {"2", "1", "4", "7", "4", "8", "3", "6", "4", "+-", "8"}, "-2147483648"},
        {"a digit past the smallest",
         {"2", "1", "4", "7", "4", "8", "3", "6", "4", "+-", "8", "1"},
         "-2147483648"},
        {"one down from the smallest",
         {"2", "1", "4", "7", "4", "8", "3", "6", "4", "+-", "8", "-1"},
         "-2147483648"},
        {"sign change of the smallest",
         {"2", "1", "4", "7", "4", "8", "3", "6", "4", "+-", "8", "+-"},
         "2147483647"},
        {"largest turned negative", {"2", "1", "4", "7", "4", "8", "3", "6", "4", "7", "+-"}, "-2147483647"},
    };
    for (const PadCase& c : cases) {
        SCOPED_TRACE(c.what);
        Press({"C"});
        Press(c.keys);
        EXPECT_EQ(game.Text("PadNumber"), c.shown);
        EXPECT_EQ(std::to_string(Hud().result), c.shown);
    }
}

TEST_F(CalculusPad, TouchTargetsAreLargeEnoughAndTheirOwn) {
    std::vector<std::string> names = {"PadClear", "PadSign", "PadMinusOne", "PadPlusOne", "PadOk"};
    for (int d = 0; d <= 9; ++d) names.push_back("PadDigit" + std::to_string(d));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // With these bounds each key lies between y 840 and y 1264 and is at least 88 wide and
        // high.
        Rect r = CanvasRect(game.Find(name));
        EXPECT_GE(r.w, 88);
        EXPECT_GE(r.h, 88);
        EXPECT_GE(r.y, 1280 - 440);
        EXPECT_LE(r.y + r.h, 1280 - 16);
        // A tap in the middle of the key reaches that key.
        Button* hit = game.engine.HitTest(r.x + r.w / 2, r.y + r.h / 2);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->GetObject().name, name);
    }
    EXPECT_GT(CanvasRect(game.Find("PadOk")).w, CanvasRect(game.Find("PadDigit0")).w * 1.8f);
}

// Goes through canvas coordinates instead of object names, so hit testing is part of the path
// here.
TEST_F(CalculusPad, TappingTheKeysTypes) {
    for (const char* name : {"PadDigit4", "PadDigit2", "PadSign"}) {
        Rect r = CanvasRect(game.Find(name));
        game.Tap(r.x + r.w / 2, r.y + r.h / 2);
    }
    EXPECT_EQ(game.Text("PadNumber"), "-42");
}

TEST_F(CalculusPad, KeyboardDrivesTheSameHandlers) {
    game.engine.QueueKey(Key::Digit4);
    game.engine.QueueKey(Key::Digit2);
    game.engine.QueueKey(Key::Minus);
    // All three keys arrive in this one frame and are handled in the order queued: 4, 42, -42.
    game.Step();
    EXPECT_EQ(game.Text("PadNumber"), "-42");
    game.Step();
    EXPECT_EQ(game.Text("PadNumber"), "-42") << "a key is down for one frame only";
    // Backspace empties the whole number. If it removed one digit, -42 would become -4 and the 7
    // would make it -47.
    game.engine.QueueKey(Key::Backspace);
    game.engine.QueueKey(Key::Digit7);
    game.Step();
    EXPECT_EQ(game.Text("PadNumber"), "7");

    // Enter confirms: 0 is never the answer of the smallest layout, so it costs a second.
    game.engine.QueueKey(Key::Backspace);
    game.Step();
    // Drops the sounds made so far, so that the list read after Enter holds only what Enter
    // caused.
    game.engine.TakeSounds();
    const float before = GameInfo::TimeInfo();
    game.engine.QueueKey(Key::Enter);
    game.Step();
    // The clock loses the penalty of one second and also the time of the frame that delivered
    // Enter.
    EXPECT_NEAR(GameInfo::TimeInfo(), before - 1 - TestGame::frame, 1e-3);
    auto sounds = game.engine.TakeSounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].object, "FailSound");

    // Typing the answer and Enter move on to the next puzzle.
    for (char d : std::to_string(Manager(game).solution))
        game.engine.QueueKey(static_cast<Key>(static_cast<int>(Key::Digit0) + (d - '0')));
    // Digits and Enter share a frame, so the number is complete when it is confirmed. The loop
    // above finds each key by its distance from Digit0, which needs a solution without a minus
    // sign.
    game.engine.QueueKey(Key::Enter);
    game.Step();
    EXPECT_EQ(GameInfo::LevelInfo(), 2);
}

}  // namespace
}  // namespace mt::test
