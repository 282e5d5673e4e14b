/*
 * Tests what audio sources ask of the mixer, what the engine records as sounds, and when a source
 * counts as playing. The fixture plugs in a fake mixer that notes its calls and voices; tests then
 * play, stop, disable, copy or destroy sources and compare the notes. The fake never reports the
 * end of a clip, so IsPlaying has to follow from stepped engine time and the clip's length. Play
 * and Stop reach the mixer at once, while destroying a source or changing its enabled flag needs a
 * step.
 */
#include <gtest/gtest.h>

#include "EngineFixture.hpp"
#include "platform/Audio.hpp"
#include "platform/AudioClips.hpp"

namespace mt {
namespace {

using test::EngineTest;

// What a mixer was told to do, one line per call.
class FakeAudio : public IAudioOut {
public:
    // Volumes are dropped, and muting is kept only as a flag, so neither shows up here.
    std::vector<std::string> calls;
    // One-shots carry no voice, so the indexes match those of calls only in tests without
    // one-shots.
    std::vector<uint64_t> voices;  // of each play and stop
    void Play(uint64_t voice, std::string_view clip, float, bool loop) override {
        calls.push_back("play " + std::string(clip) + (loop ? " loop" : ""));
        voices.push_back(voice);
    }
    void Stop(uint64_t voice) override {
        calls.push_back("stop");
        voices.push_back(voice);
    }
    void PlayOneShot(std::string_view clip, float) override { calls.push_back("once " + std::string(clip)); }
    void SetMuted(bool m) override { muted = m; }
    bool Muted() const override { return muted; }
    bool muted = false;
};

using Calls = std::vector<std::string>;

class AudioSourceTest : public EngineTest {
protected:
    AudioSourceTest() { engine.UseAudio(&out); }
    // The mixer is a member of this class and is destroyed before the base fixture. Detaching it
    // first keeps the engine from calling a dead mixer during its own teardown.
    ~AudioSourceTest() override { engine.UseAudio(nullptr); }
    AudioSource& MakeSource(const std::string& name, const std::string& clip) {
        auto& s = engine.CreateObject(name).AddComponent<AudioSource>();
        s.clip = clip;
        return s;
    }
    // Gives entries such as "CountDown:beep". Taking the sounds empties the engine's record, so a
    // second call returns only what was played since.
    std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        for (auto& s : engine.TakeSounds()) out.push_back(s.object + ":" + s.clip);
        return out;
    }
    FakeAudio out;
};

TEST_F(AudioSourceTest, PlayAndOneShotAreRecordedAndReachTheMixer) {
    auto& beep = MakeSource("CountDown", "beep");
    beep.Play();
    beep.PlayOneShot("click");
    beep.PlayOneShot("click");
    EXPECT_EQ(out.calls, (Calls{"play beep", "once click", "once click"}));
    EXPECT_EQ(Sounds(), (Calls{"CountDown:beep", "CountDown:click", "CountDown:click"}));
    EXPECT_TRUE(Sounds().empty()) << "taking the record empties it";
}

TEST_F(AudioSourceTest, SoundRecordKeepsTheNewestTenThousand) {
    auto& s = MakeSource("Ticker", "tick");
    // Goes 25 over the limit and marks exactly the first 25 as "old". If the oldest are dropped,
    // the front entry is "tick".
    for (int i = 0; i < 10025; ++i) s.PlayOneShot(i < 25 ? "old" : "tick");
    auto sounds = engine.TakeSounds();
    ASSERT_EQ(sounds.size(), 10000u);
    EXPECT_EQ(sounds.front().clip, "tick");
    EXPECT_EQ(sounds.back().object, "Ticker");
    EXPECT_TRUE(engine.TakeSounds().empty());
}

TEST_F(AudioSourceTest, DisabledSourcePlaysNothing) {
    auto& s = MakeSource("Muted", "fail");
    s.enabled = false;
    // No step runs after the flag is cleared, so the calls themselves must check it.
    s.Play();
    s.PlayOneShot("click");
    EXPECT_TRUE(out.calls.empty());
    EXPECT_TRUE(Sounds().empty());
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioSourceTest, TemplateSourcePlaysNothingButItsInstancePlaysOnCreation) {
    SceneObject& tmpl = engine.CreateTemplate("Sound");
    auto& s = tmpl.AddComponent<AudioSource>();
    s.clip = "chime";
    s.playOnAwake = true;
    s.Play();
    EXPECT_TRUE(out.calls.empty());
    // The copy starts within Instantiate, without a step, and is recorded under its own name.
    engine.Instantiate(tmpl);
    EXPECT_EQ(out.calls, (Calls{"play chime"}));
    EXPECT_EQ(Sounds(), (Calls{"Sound(Clone):chime"}));
}

TEST_F(AudioSourceTest, SceneSourceWithPlayOnCreationStartsWhenTheSceneIsBuilt) {
    engine.RegisterScene("Fixture", [](Engine& e) {
        // The clip and flags are set after AddComponent returns, so the source cannot start there.
        // It has to wait until the builder has filled it in, yet be playing when LoadSceneNow
        // returns.
        auto& s = e.CreateObject("Music").AddComponent<AudioSource>();
        s.clip = "music";
        s.loop = true;
        s.playOnAwake = true;
        auto& quiet = e.CreateObject("Quiet").AddComponent<AudioSource>();
        quiet.clip = "beep";
    });
    engine.LoadSceneNow("Fixture");
    EXPECT_EQ(out.calls, (Calls{"play music loop"}));
}

struct LengthCase {
    const char* clip;
    // The clip length times 64, rounded up: the 0.12 s beep gives 7.68, so 8 frames. An unknown
    // clip counts as ended right away, giving 0.
    int framesPlaying;  // frames of 1/64 s (exact in binary) until the clip has ended
};

class ClipLengthTest : public AudioSourceTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(ClipLengthTest, IsPlayingLastsAsLongAsTheClip) {
    auto& s = MakeSource("Source", GetParam().clip);
    EXPECT_FALSE(s.IsPlaying());
    s.Play();
    int frames = 0;
    // The cap ends the test even if a clip never does.
    while (s.IsPlaying() && frames < 10000) {
        engine.Step(1.0f / 64);
        ++frames;
    }
    EXPECT_EQ(frames, GetParam().framesPlaying);
}

// The clip names become test name suffixes, so they must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Clips, ClipLengthTest,
                         ::testing::Values(LengthCase{"beep", 8}, LengthCase{"fail", 16},
                                           LengthCase{"success", 12}, LengthCase{"record", 39},
                                           LengthCase{"unknown", 0}),
                         [](const auto& info) { return std::string(info.param.clip); });

TEST_F(AudioSourceTest, LoopingSourcePlaysUntilStopped) {
    auto& s = MakeSource("Music", "music");
    s.loop = true;
    s.Play();
    Step(60 * 30);
    EXPECT_TRUE(s.IsPlaying());
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(out.calls, (Calls{"play music loop", "stop"}));
}

TEST_F(AudioSourceTest, PlayingAgainRestartsTheClip) {
    auto& s = MakeSource("Beeper", "beep");
    s.Play();
    // The two steps add up to 0.2 s, past the end of the clip, so the source is still playing only
    // if the second Play set its time back to the start. The mixer gets no stop in between.
    engine.Step(0.1f);
    s.Play();
    engine.Step(0.1f);
    EXPECT_TRUE(s.IsPlaying()) << "0.1 s into the second play of a 0.12 s clip";
    EXPECT_EQ(out.calls, (Calls{"play beep", "play beep"}));
}

TEST_F(AudioSourceTest, DestroyedSourceFallsSilent) {
    auto& s = MakeSource("Duplicate", "music");
    s.loop = true;
    s.Play();
    // Takes effect in the next step, which must also stop the voice, or the loop would go on in
    // the mixer.
    engine.Destroy(s.GetObject());
    Step();
    EXPECT_EQ(out.calls, (Calls{"play music loop", "stop"}));
}

TEST_F(AudioSourceTest, CopyOfAPlayingSourceStartsSilentOnItsOwnVoice) {
    auto& music = MakeSource("Music", "music");
    music.loop = true;
    music.Play();
    // The copy takes over settings such as the clip, but not the fact that the original is
    // playing.
    SceneObject& copy = engine.Instantiate(music.GetObject());
    auto& copied = copy.RequireComponent<AudioSource>();
    EXPECT_FALSE(copied.IsPlaying());
    EXPECT_EQ(copied.clip, "music");
    copied.Play();
    engine.Destroy(copy);
    Step();
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(out.calls, (Calls{"play music loop", "play music loop", "stop"}));
    ASSERT_EQ(out.voices.size(), 3u);
    // Entry 0 is the original's play, 1 the copy's play and 2 the stop sent when the copy is
    // destroyed.
    EXPECT_NE(out.voices[0], out.voices[1]);
    EXPECT_EQ(out.voices[2], out.voices[1]) << "the copy stops its own voice, not the original's";
}

TEST_F(AudioSourceTest, SourceThatNeverPlayedStopsNothingWhenDestroyed) {
    auto& s = MakeSource("Idle", "beep");
    engine.Destroy(s.GetObject());
    Step();
    EXPECT_TRUE(out.calls.empty());
}

TEST_F(AudioSourceTest, DisablingSilencesAndEnablingPlaysAsSet) {
    auto& s = MakeSource("Music", "music");
    s.loop = true;
    s.playOnAwake = true;
    s.Play();
    Step();
    // This is a plain field, so the engine notices the change only in the next step; each change
    // here is followed by one.
    s.enabled = false;
    Step();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(out.calls, (Calls{"play music loop", "stop"}));
    s.enabled = true;
    Step();
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(out.calls, (Calls{"play music loop", "stop", "play music loop"}));

    auto& plain = MakeSource("Plain", "beep");
    plain.enabled = false;
    // Lets a frame pass with the source disabled, so that enabling it is a real change between
    // frames. The three calls counted below all come from the first source.
    Step();
    plain.enabled = true;
    Step();
    EXPECT_EQ(out.calls.size(), 3u) << "without play on creation, enabling plays nothing";
}

}  // namespace
}  // namespace mt
