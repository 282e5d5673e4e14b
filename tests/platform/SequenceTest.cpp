/*
 * Checks when a coroutine started with StartSequence runs its steps, by driving the fixture's
 * engine frame by frame and comparing what the steps wrote to a shared journal. The small
 * coroutines at the top are the scripts, and each test starts one on a recorder component, clears
 * the journal and steps. The first step runs inside StartSequence itself. Later steps run within a
 * frame after the recorders' updates, so the order of journal lines is part of what is checked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.hpp"

namespace mt {
namespace {

using test::EngineTest;
using test::Errors;
using test::Journal;
using test::Recorder;

// Counts the frames a wait takes: `resumedAt` is the engine's frame count when it went on.
Sequence WaitAndMark(double seconds, uint64_t* resumedAt) {
    // The caller's variable keeps its value until the wait is over, so a test can read 0 as "still
    // waiting". It is written through a pointer in a later frame and must therefore outlive the
    // wait.
    co_await WaitSeconds(seconds);
    *resumedAt = Engine::Current()->FrameCount();
}

Sequence Steps(Journal* journal) {
    journal->push_back("first");
    co_await NextFrame();
    journal->push_back("second");
    co_await WaitSeconds(0.1);
    journal->push_back("third");
}

Sequence Failing(Journal* journal) {
    journal->push_back("before");
    co_await NextFrame();
    Scene::Find("NoSuchObject");
    journal->push_back("after");
}

// The name is taken by value because the coroutine frame keeps its own copy. With a reference, the
// temporary string built from the caller's literal would be gone by the second step.
Sequence Ticking(Journal* journal, std::string name) {
    for (;;) {
        journal->push_back(name);
        co_await NextFrame();
    }
}

class SequenceTest : public EngineTest {
protected:
    // The base fixture, and with it the engine, is built before this initializer runs. Adding the
    // recorder already writes "owner.OnCreate", which is why most tests clear the journal before
    // they step.
    SequenceTest() : owner(AddRecorder(engine.CreateObject("Owner"), "owner")) {}
    Recorder& owner;
};

TEST_F(SequenceTest, FirstStepRunsAtOnceThenOneStepPerWait) {
    owner.StartSequence(Steps(&journal));
    EXPECT_EQ(journal, (Journal{"owner.OnCreate", "first"}));
    EXPECT_EQ(engine.SequenceCount(), 1u);
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"owner.Start", "owner.Update", "second"}));
    journal.clear();
    // The 0.1 s wait begins inside frame 1, so counting starts with frame 2. Five more frames give
    // about 0.083 s, and the sixth completes the wait.
    Step(5);
    EXPECT_EQ(journal.back(), "owner.Update") << "0.1 s is six frames";
    Step();
    EXPECT_EQ(journal.back(), "third");
    EXPECT_EQ(engine.SequenceCount(), 0u) << "a finished sequence is dropped";
}

// One row of the wait table. The name becomes the suffix of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct WaitCase {
    const char* name;
    double seconds;
    float delta;
    uint64_t frames;  // frames after the one the wait began in
};

class WaitTest : public SequenceTest, public ::testing::WithParamInterface<WaitCase> {};

// The wait begins inside a frame's update, so that frame's own delta never counts.
TEST_P(WaitTest, ResumesInTheFrameWhereTheDeltasReachTheWait) {
    const WaitCase& c = GetParam();
    uint64_t resumedAt = 0, began = 0;
    owner.onUpdate = [&](Recorder& self) {
        // Update runs in each frame, so without this check a new wait would start every time and
        // `began` would move along with it.
        if (self.updates != 1) return;
        began = engine.FrameCount();
        self.StartSequence(WaitAndMark(c.seconds, &resumedAt));
    };
    // The limit of 1000 frames keeps a wait that never ends from hanging the run. In that case
    // `resumedAt` stays 0, the unsigned subtraction below wraps round, and the comparison fails.
    for (int i = 0; i < 1000 && resumedAt == 0; ++i) engine.Step(c.delta);
    EXPECT_EQ(resumedAt - began, c.frames);
}

// The overshoot row reaches 0.9 after three frames and 1.2 after four, so it expects 4. Sixtieths,
// thirtieths and tenths have no exact binary form, so those rows would show a rounding error that
// costs or saves a frame.
INSTANTIATE_TEST_SUITE_P(Cases, WaitTest,
                         ::testing::Values(WaitCase{"OneSecondAtSixtyFps", 1.0, 1.0f / 60.0f, 60},
                                           WaitCase{"ThreeSecondsAtSixtyFps", 3.0, 1.0f / 60.0f, 180},
                                           WaitCase{"OneSecondAtThirtyFps", 1.0, 1.0f / 30.0f, 30},
                                           WaitCase{"TenthsAddUpToOne", 1.0, 0.1f, 10},
                                           WaitCase{"QuarterSecondFrames", 1.0, 0.25f, 4},
                                           WaitCase{"OvershootEndsInTheFrameThatPassesIt", 1.0, 0.3f, 4},
                                           WaitCase{"ZeroWaitTakesOneFrame", 0.0, 1.0f / 60.0f, 1},
                                           WaitCase{"NegativeWaitTakesOneFrame", -1.0, 1.0f / 60.0f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Started after frame 3 has ended, the wait counts frame 4 in full. Its sixtieth delta is that of
// frame 63.
TEST_F(SequenceTest, WaitStartedBetweenFramesCountsTheNextFrame) {
    uint64_t resumedAt = 0;
    Step(3);
    owner.StartSequence(WaitAndMark(1.0, &resumedAt));
    Step(59);
    EXPECT_EQ(resumedAt, 0u);
    Step();
    EXPECT_EQ(resumedAt, 63u);
}

TEST_F(SequenceTest, FramesWithoutTimeNeverEndAWait) {
    uint64_t resumedAt = 0;
    owner.StartSequence(WaitAndMark(0.5, &resumedAt));
    // A hundred frames with a delta of 0 raise the frame count but add nothing to the wait. The 30
    // ordinary frames then make up the 0.5 s, which gives frame 130.
    Step(100, 0);
    EXPECT_EQ(resumedAt, 0u);
    Step(30);
    EXPECT_EQ(resumedAt, 130u);
}

TEST_F(SequenceTest, NextFrameResumesInTheFollowingFrameWhereverItBegan) {
    owner.onUpdate = [&](Recorder& self) {
        if (self.updates == 2) self.StartSequence(Steps(&journal));
    };
    Step(2);
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"owner.Update", "second"}));
}

TEST_F(SequenceTest, SequenceDiesWithItsObject) {
    SceneObject& holder = engine.CreateObject("Holder");
    auto& rec = AddRecorder(holder, "holder");
    rec.StartSequence(Ticking(&journal, "tick"));
    // Also drops the first "tick", which was written while StartSequence was still running.
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"owner.Start", "holder.Start", "owner.Update", "holder.Update", "tick"}));
    engine.Destroy(holder);
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"owner.Update", "holder.Update", "tick"}))
        << "runs until the end of the frame of its destruction";
    EXPECT_EQ(engine.SequenceCount(), 0u);
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"owner.Update"}));
}

// The failing lookup ends its sequence in frame 1, so "after" is never written. The second frame
// shows that the dead sequence is not resumed, since there is still a single error, while the
// other one keeps its turn.
TEST_F(SequenceTest, FailureEndsOnlyThatSequenceAndIsLogged) {
    owner.StartSequence(Failing(&journal));
    owner.StartSequence(Ticking(&journal, "other"));
    journal.clear();
    Step(2);
    EXPECT_EQ(journal, (Journal{"owner.Start", "owner.Update", "other", "owner.Update", "other"}));
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("NoSuchObject"), std::string::npos);
    EXPECT_EQ(engine.SequenceCount(), 1u);
}

Sequence FailsAtOnce() {
    Scene::Find("Missing");
    // A function is a coroutine only if its body has a co_ keyword. This line gives it one
    // although the lookup above ends the sequence first.
    co_return;
}

TEST_F(SequenceTest, FailureInTheFirstStepIsLoggedAndTheCallerGoesOn) {
    owner.onUpdate = [&](Recorder& self) {
        self.StartSequence(FailsAtOnce());
        journal.push_back("caller goes on");
    };
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"owner.Start", "owner.Update", "caller goes on"}));
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_EQ(engine.SequenceCount(), 0u);
}

Sequence Child(Journal* journal) {
    journal->push_back("child first");
    co_await WaitSeconds(1.0 / 60.0);
    journal->push_back("child second");
}

Sequence Parent(Recorder* owner, Journal* journal) {
    co_await NextFrame();
    journal->push_back("parent");
    owner->StartSequence(Child(journal));
    journal->push_back("parent goes on");
    co_await NextFrame();
    journal->push_back("parent again");
}

TEST_F(SequenceTest, SequenceStartedFromASequenceRunsItsFirstStepAtOnce) {
    owner.StartSequence(Parent(&owner, &journal));
    journal.clear();
    Step();
    EXPECT_EQ(journal, (Journal{"owner.Start", "owner.Update", "parent", "child first", "parent goes on"}))
        << "the child's wait began in this frame";
    journal.clear();
    Step();
    // The child's wait did not count the frame it began in, so it ends here, one frame later. The
    // parent was started first and is resumed first.
    EXPECT_EQ(journal, (Journal{"owner.Update", "parent again", "child second"}));
    EXPECT_EQ(engine.SequenceCount(), 0u);
}

Sequence CountSeconds(Journal* journal) {
    for (int i = 3; i > 0; --i) {
        journal->push_back(std::to_string(i));
        co_await WaitSeconds(1.0f);
    }
    journal->push_back("go");
}

// Each wait begins in the frame where the previous one ended, and that frame's delta is not
// counted again. The waits therefore cover frames 1 to 60, 61 to 120 and 121 to 180 without drift.
// The "3" is missing from the result because it was written before the first clear.
TEST_F(SequenceTest, RepeatedWaitsKeepExactSeconds) {
    owner.StartSequence(CountSeconds(&journal));
    journal.clear();
    Journal seen;
    for (int frame = 1; frame <= 180; ++frame) {
        journal.clear();
        Step();
        for (auto& line : journal)
            if (line != "owner.Update" && line != "owner.Start")
                seen.push_back(std::to_string(frame) + ":" + line);
    }
    EXPECT_EQ(seen, (Journal{"60:2", "120:1", "180:go"}));
}

}  // namespace
}  // namespace mt
