// Sound through the mixer on SDL's dummy audio driver (the CI's): voices, overlays, the enabled flag
// and hidden sources, the music loop, and a machine without audio.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/Audio.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/sdl/SdlAudio.hpp"

namespace mt {
namespace {

// Each test starts with an open device, an engine that plays through it and the short effects
// ready, so a Play can be checked at once without waiting for a clip.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        ASSERT_TRUE(audio.Open()) << "SDL_AUDIODRIVER=dummy gives a device";
        engine.UseAudio(&audio);
        // The sound effects are made together on a worker, in a few milliseconds.
        ASSERT_TRUE(WaitFor([&] { return audio.HasClip("beep"); }));
    }
    // Tries the condition before the first sleep, then every 2 milliseconds for up to 20 seconds
    // on a clock that can't be set back. The condition may do work of its own: the music test runs
    // a frame in it on each try.
    template <class Condition>
    static bool WaitFor(Condition ready) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!ready()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // The engine lets go of the audio here, before the members are destroyed in reverse order,
    // engine first.
    void TearDown() override { engine.UseAudio(nullptr); }

    AudioSource& Source(const std::string& name, const std::string& clip, bool loop = false) {
        SceneObject& o = engine.CreateObject(name);
        auto& s = o.AddComponent<AudioSource>();
        s.clip = clip;
        s.loop = loop;
        return s;
    }
    // Follow comes after Step so that it sees the active and enabled states as this frame left
    // them.
    void Frame() {
        engine.Step(1.0f / 60);
        audio.Follow(engine);
    }

    SdlAudio audio;  // outlives the engine, whose sources stop their voices as they go
    Engine engine;
};

TEST_F(SdlAudioTest, PlayingASourceAgainRestartsItsOneVoice) {
    AudioSource& beep = Source("Beep", "beep");
    beep.Play();
    EXPECT_EQ(audio.VoicesPlaying(), 1);
    beep.Play();
    EXPECT_EQ(audio.VoicesPlaying(), 1);
    // The channel count shows that the first playback gave up its channel; a voice count of one
    // alone would not rule out both sounding together.
    EXPECT_EQ(audio.ChannelsPlaying(), 1);
    Source("Other", "success").Play();
    EXPECT_EQ(audio.VoicesPlaying(), 2);
}

// Voices belong to sources that were played, while each one-shot takes a channel of its own. Three
// one-shots from one source therefore give three channels and no voice, even when two share a
// clip.
TEST_F(SdlAudioTest, OverlaysOverlapInsteadOfCuttingEachOther) {
    AudioSource& click = Source("Button", "click");
    click.PlayOneShot("click");
    click.PlayOneShot("click");
    click.PlayOneShot("chime");
    EXPECT_EQ(audio.ChannelsPlaying(), 3);
    EXPECT_EQ(audio.VoicesPlaying(), 0) << "overlays take no voice";
}

TEST_F(SdlAudioTest, ManyOverlaysAtOnceFindChannels) {
    AudioSource& tick = Source("Score", "tick");
    // SDL_mixer starts with 8 channels, so 40 sounds at once fit only if more are allocated. None
    // may be dropped or cut short to make room.
    for (int i = 0; i < 40; ++i) tick.PlayOneShot("record");
    EXPECT_EQ(audio.ChannelsPlaying(), 40);
}

TEST_F(SdlAudioTest, ADisabledSourceFallsSilentAndAHiddenLoopPausesUntilItIsBack) {
    AudioSource& loop = Source("Loop", "chime", true);
    loop.Play();
    Frame();
    EXPECT_EQ(audio.VoicesPlaying(), 1);
    // Hiding the object is undone by showing it: the voice counts again after the next frame
    // without another Play. Each change takes a Frame to reach the mixer, so every check follows
    // one.
    loop.GetObject().SetActive(false);
    Frame();
    EXPECT_EQ(audio.VoicesPlaying(), 0);
    loop.GetObject().SetActive(true);
    Frame();
    EXPECT_EQ(audio.VoicesPlaying(), 1);
    // The object stays active here, so the component's own flag is what ends the sound. The
    // channel count is checked as well, to show that no channel goes on sounding.
    loop.enabled = false;
    Frame();
    EXPECT_EQ(audio.VoicesPlaying(), 0);
    EXPECT_EQ(audio.ChannelsPlaying(), 0);
}

// A loop never ends by itself, so a count of zero can come only from the destruction having
// stopped it.
TEST_F(SdlAudioTest, ADestroyedSourceStopsItsLoop) {
    AudioSource& loop = Source("Loop", "chime", true);
    loop.Play();
    engine.Destroy(loop.GetObject());
    Frame();
    EXPECT_EQ(audio.ChannelsPlaying(), 0);
}

TEST_F(SdlAudioTest, TheMusicLoopStartsWhenItIsReadyAndKeepsLooping) {
    AudioSource& music = Source("MusicBG", "music", true);
    // Played before its clip exists, the source makes no sound yet but the request is not lost: a
    // later frame starts it once the clip is ready. If the music were ready as early as the
    // effects, the assertion below would fail and the wait would test nothing.
    music.Play();
    ASSERT_FALSE(audio.HasClip("music")) << "twenty seconds of music take longer than the effects";
    EXPECT_EQ(audio.VoicesPlaying(), 0);
    // The frame is run inside the condition because the waiting source is started by frames, not
    // by the clip becoming ready.
    EXPECT_TRUE(WaitFor([&] {
        Frame();
        return audio.VoicesPlaying() == 1;
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(audio.VoicesPlaying(), 1);
    music.Stop();
    EXPECT_EQ(audio.VoicesPlaying(), 0);
}

TEST_F(SdlAudioTest, MutingSilencesEverythingAndKeepsTheVoices) {
    AudioSource& loop = Source("Loop", "chime", true);
    loop.Play();
    audio.SetMuted(true);
    EXPECT_TRUE(audio.Muted());
    // A volume of -1 asks SDL_mixer for the master volume without changing it. Muting works on
    // that volume, so the loop keeps its voice and is heard again when the volume returns.
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
    EXPECT_EQ(audio.VoicesPlaying(), 1);
    audio.SetMuted(false);
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
}

// Stands outside the fixture, whose SetUp fails without a device.
TEST(SdlAudioWithoutDevice, RunsSilentlyWithOneWarning) {
    Log::Clear();
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied before setenv, which may invalidate the pointer. Later the pointer is only compared
    // with null, to tell an unset variable from an empty one.
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        // The inner scope ends the engine and then the audio before the driver variable is put
        // back. Every call in it must be harmless after the failed Open.
        SdlAudio audio;
        EXPECT_FALSE(audio.Open());
        Engine engine;
        engine.UseAudio(&audio);
        SceneObject& o = engine.CreateObject("Beep");
        auto& s = o.AddComponent<AudioSource>();
        s.clip = "beep";
        s.Play();
        s.PlayOneShot("click");
        audio.Follow(engine);
        EXPECT_EQ(audio.ChannelsPlaying(), 0);
        engine.UseAudio(nullptr);
    }
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    // Counted after the scope has closed, so a warning repeated by Play, PlayOneShot, Follow or
    // the destructors would show up as more than one.
    auto log = Log::Take();
    int warnings = 0;
    for (auto& line : log)
        if (line.level == LogLevel::Warning && line.text.find("No audio device") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace mt
