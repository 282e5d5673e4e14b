/*
 * Pins the random source: seeded draws, scripted values that are served before them, and the
 * errors logged for bad input. Random and Log keep their state behind static functions, so the
 * fixture resets both around each test. Draw() collects a run of values so that whole sequences
 * can be compared.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

#include "platform/Log.hpp"
#include "platform/Random.hpp"

namespace mt {
namespace {

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        Random::ClearScript();
        // A fixed seed makes the range and frequency tests below draw the same numbers on every
        // run.
        Random::Seed(1234);
    }
    void TearDown() override {
        Random::ClearScript();
        Log::Clear();
    }

    static std::vector<int> Draw(int count, int a, int b) {
        std::vector<int> values;
        for (int i = 0; i < count; ++i) values.push_back(Random::Int(a, b));
        return values;
    }
};

TEST_F(RandomTest, SameSeedSameDraws) {
    Random::Seed(99);
    auto first = Draw(200, 0, 1000);
    Random::Seed(99);
    EXPECT_EQ(Draw(200, 0, 1000), first);
    Random::Seed(100);
    EXPECT_NE(Draw(200, 0, 1000), first);
}

TEST_F(RandomTest, DrawsStayInTheHalfOpenRange) {
    struct Range {
        int a, b;
    };
    // The ranges cover a single possible value, negative bounds and both ends of int. From INT_MIN
    // to INT_MAX the width itself does not fit in an int, so b - a in plain int arithmetic would
    // overflow.
    for (Range r : {Range{0, 1}, Range{0, 2}, Range{1, 10}, Range{-5, 3}, Range{INT_MIN, INT_MIN + 3},
                    Range{INT_MAX - 2, INT_MAX}, Range{INT_MIN, INT_MAX}, Range{-1000000, 1000000}}) {
        for (int v : Draw(2000, r.a, r.b)) {
            ASSERT_GE(v, r.a) << "range [" << r.a << ", " << r.b << ")";
            ASSERT_LT(v, r.b) << "range [" << r.a << ", " << r.b << ")";
        }
    }
    EXPECT_TRUE(Log::Peek().empty());
}

TEST_F(RandomTest, EveryValueOfASmallRangeIsAboutEquallyLikely) {
    const int draws = 60000;
    std::map<int, int> counts;
    for (int v : Draw(draws, 3, 9)) ++counts[v];
    // A value that was never drawn has no entry in the map and would escape the loop below, so the
    // number of entries is checked first.
    ASSERT_EQ(counts.size(), 6u);
    for (auto [value, count] : counts) {
        EXPECT_GE(value, 3);
        EXPECT_LT(value, 9);
        // Six values share 60000 draws, so each count must lie within 1000 of 10000.
        EXPECT_NEAR(count, draws / 6, draws / 60) << "value " << value;
    }
}

TEST_F(RandomTest, AnEmptyRangeGivesItsStartAndAnError) {
    // The waiting script shows that the range is checked before a scripted value is taken.
    Random::Script({7});
    EXPECT_EQ(Random::Int(5, 5), 5);
    EXPECT_EQ(Random::Int(5, 2), 5);
    EXPECT_EQ(Log::Take().size(), 2u);
    EXPECT_EQ(Random::Draws(), 0u);
    EXPECT_EQ(Random::ScriptLeft(), 1u) << "no scripted value is used up";
}

TEST_F(RandomTest, ScriptedDrawsComeFirstInOrder) {
    Random::Script({2, 0, 4});
    Random::AppendScript({1});
    EXPECT_EQ(Random::ScriptLeft(), 4u);
    EXPECT_EQ(Random::Int(0, 5), 2);
    EXPECT_EQ(Random::Int(0, 5), 0);
    EXPECT_EQ(Random::Int(0, 5), 4);
    EXPECT_EQ(Random::ScriptLeft(), 1u);
    EXPECT_EQ(Random::Int(0, 5), 1);
    EXPECT_EQ(Random::ScriptLeft(), 0u);
    // Scripted values count as draws too.
    EXPECT_EQ(Random::Draws(), 4u);
    EXPECT_TRUE(Log::Peek().empty());

    Random::Script({3, 3});
    Random::Script({1});  // replaces what was left
    EXPECT_EQ(Random::ScriptLeft(), 1u);
    Random::ClearScript();
    EXPECT_EQ(Random::ScriptLeft(), 0u);
}

TEST_F(RandomTest, AScriptedValueOutsideTheRangeIsReplacedByARealDraw) {
    Random::Seed(5);
    // Remembers the first real draw of this seed, which must later stand in for the rejected 25.
    int real = Random::Int(10, 20);
    Random::Seed(5);
    Random::Script({25, 12});
    EXPECT_EQ(Random::Int(10, 20), real);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "25"));
    EXPECT_EQ(Random::Int(10, 20), 12) << "the bad value is used up, the next one stands";
}

TEST_F(RandomTest, ScriptedDrawsLeaveTheSeededSequenceAlone) {
    Random::Seed(77);
    auto plain = Draw(3, 0, 100);
    Random::Seed(77);
    Random::Script({50, 51});
    EXPECT_EQ(Draw(2, 0, 100), (std::vector<int>{50, 51}));
    // The two scripted values took nothing from the generator, so the third call still gets the
    // seed's first number.
    EXPECT_EQ(Draw(3, 0, 100), plain);
}

TEST_F(RandomTest, SeedRestartsTheDrawCount) {
    Draw(5, 0, 3);
    EXPECT_EQ(Random::Draws(), 5u);
    Random::Seed(1);
    EXPECT_EQ(Random::Draws(), 0u);
}

}  // namespace
}  // namespace mt
