/*
 * Synthesises the sound clips and checks their length, loudness, pitch and loop join by measuring
 * the samples, then checks that mixer chunks hold the same samples. The waveform tests need no
 * audio device, since SynthesiseClip returns plain 16-bit values. The chunk tests run in a fixture
 * that opens the mixer before each test and closes it afterwards, and they turn the chunk's bytes
 * back into 16-bit values to compare. The last test uses no fixture because it needs the mixer
 * closed.
 */
#include "platform/sdl/SdlSynth.hpp"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>

#include "platform/AudioClips.hpp"
#include "platform/Log.hpp"

namespace mt {
namespace {

constexpr int kRate = 44100;
// Levels in these tests are given as fractions of this, the largest 16-bit sample.
constexpr double kFull = 32767.0;

// With one channel a sample index is also a frame index, which the timing sums below rely on. The
// values keep their 16-bit scale.
std::vector<double> Mono(std::string_view clip, int rate = kRate) {
    const auto samples = SdlSynth::SynthesiseClip(clip, rate, 1);
    return {samples.begin(), samples.end()};
}

double Peak(const std::vector<double>& s) {
    double peak = 0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    return peak;
}

double Rms(const std::vector<double>& s) {
    // The inner product of the samples with themselves is the sum of their squares. The start
    // value 0.0 makes the sum a double, where an integer 0 would cut off fractions and could
    // overflow. The clip must not be empty, as its size is the divisor.
    const double sum = std::inner_product(s.begin(), s.end(), s.begin(), 0.0);
    return std::sqrt(sum / static_cast<double>(s.size()));
}

// Frequency from the zero crossings of the part of the clip that is clearly sounding.
double Frequency(const std::vector<double>& s, int rate, std::size_t from, std::size_t to) {
    int crossings = 0;
    std::size_t first = 0, last = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        // A crossing is a change of sign between neighbours, with zero counted as positive. Only
        // the first and last positions matter for the time span, so silence before and after them
        // does not lower the result.
        if ((s[i - 1] < 0) != (s[i] < 0)) {
            if (crossings == 0) first = i;
            last = i;
            ++crossings;
        }
    }
    // Too few crossings give no usable estimate, so 0 is returned, which also avoids dividing by a
    // zero span.
    if (crossings < 3) return 0;
    // A wave crosses zero twice per cycle, and n crossings enclose n - 1 half cycles. With 89
    // crossings spread over 2205 samples at 44100 Hz, that is 44 cycles in 0.05 s, or 880 Hz.
    return (crossings - 1) / 2.0 / (static_cast<double>(last - first) / rate);
}

TEST(SdlSynth, EveryClipHasItsExactLengthOnEveryChannel) {
    for (const auto& clip : kClips) {
        for (int rate : {22050, 44100, 48000}) {
            for (int channels : {1, 2}) {
                SCOPED_TRACE(std::string(clip.name) + " " + std::to_string(rate) + " Hz x" +
                             std::to_string(channels));
                const auto samples = SdlSynth::SynthesiseClip(clip.name, rate, channels);
                const auto frames =
                    static_cast<std::size_t>(std::lround(static_cast<double>(clip.seconds) * rate));
                // The size counts samples, not frames, so a stereo clip has twice as many entries
                // as a mono one.
                ASSERT_EQ(samples.size(), frames * static_cast<std::size_t>(channels));
                // Channels are interleaved, so frame i sits at 2i and 2i + 1, and both sides must
                // carry the same sound.
                if (channels == 2) {
                    for (std::size_t i = 0; i < frames; ++i)
                        ASSERT_EQ(samples[2 * i], samples[2 * i + 1]) << i;
                }
            }
        }
    }
}

TEST(SdlSynth, ClipsAreClearlyAudibleAndNeverNearClipping) {
    for (const auto& clip : kClips) {
        // The upper limit leaves a tenth of the range free, and the lower one rules out a silent
        // or nearly silent clip.
        const double peak = Peak(Mono(clip.name)) / kFull;
        EXPECT_GT(peak, 0.05) << clip.name;
        EXPECT_LT(peak, 0.9) << clip.name;
    }
}

TEST(SdlSynth, EffectsStartAndEndInSilence) {
    for (const auto& clip : kClips) {
        // Music is looped and sounds across its ends, so it must not fade there. Its join has a
        // test of its own.
        if (clip.name == "music") continue;
        SCOPED_TRACE(std::string(clip.name));
        const auto s = Mono(clip.name);
        const double peak = Peak(s);
        EXPECT_LE(std::abs(s.front()), 0.01 * kFull);
        EXPECT_LE(std::abs(s.back()), 0.01 * kFull);
        // The first and last half millisecond only fade in and out.
        const std::size_t edge = kRate / 2000;
        // At 44100 Hz the edge is 44100 / 2000 = 22 samples.
        const std::vector<double> head(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(edge));
        const std::vector<double> tail(s.end() - static_cast<std::ptrdiff_t>(edge), s.end());
        // These limits are relative to the clip's own peak, so a quiet clip gets no easier test.
        // The start may rise faster than the end may fall, which leaves room for a sharp attack.
        EXPECT_LT(Peak(head), 0.35 * peak);
        EXPECT_LT(Peak(tail), 0.1 * peak);
    }
}

TEST(SdlSynth, TonesSoundAtTheirPitch) {
    struct Case {
        const char* clip;
        double hz;
    };
    for (const Case& c : {Case{"beep", 880}, Case{"click", 1500}, Case{"tick", 1200}}) {
        const auto s = Mono(c.clip);
        // Only the middle three fifths are measured, away from the fades where weak samples make
        // crossings unreliable. The leeway of 3% is about 26 Hz for the beep.
        EXPECT_NEAR(Frequency(s, kRate, s.size() / 5, s.size() * 4 / 5), c.hz, c.hz * 0.03) << c.clip;
    }
}

TEST(SdlSynth, FailToneFallsInPitch) {
    const auto s = Mono("fail");
    const std::size_t n = s.size();
    // The two windows cover 10-40% and 60-90% of the clip. Each gives an average over its stretch,
    // and the gap between them makes the fall in pitch easier to tell from measuring error.
    const double early = Frequency(s, kRate, n / 10, n * 4 / 10);
    const double late = Frequency(s, kRate, n * 6 / 10, n * 9 / 10);
    EXPECT_GT(early, late + 10);
    EXPECT_GT(early, 170);
    EXPECT_LT(early, 230);
}

TEST(SdlSynth, SuccessRisesFromItsFirstNote) {
    const auto s = Mono("success");
    const std::size_t n = s.size();
    // The first window ends at 30% and the second starts at 60%, so each must lie within a single
    // note. Moving the change of note into either window would blend the two pitches.
    const double first = Frequency(s, kRate, n / 20, n * 3 / 10);
    const double second = Frequency(s, kRate, n * 6 / 10, n * 9 / 10);
    EXPECT_NEAR(first, 1046.5, 40);   // C6
    EXPECT_NEAR(second, 1318.5, 40);  // E6
}

TEST(SdlSynth, MusicLoopJoinsWithoutAClick) {
    const auto s = Mono("music");
    const auto n = static_cast<long>(s.size());
    // Treats the clip as an endless loop. The % operator keeps the sign of a negative index, so n
    // is added and the remainder taken again: -1 becomes n - 1, the last sample.
    auto at = [&](long i) { return s[static_cast<std::size_t>(((i % n) + n) % n)]; };
    // A click is a jump in the wave or in its slope: the second difference shows both.
    auto bend = [&](long i) { return std::abs(at(i + 1) - 2 * at(i) + at(i - 1)); };
    double largestBend = 0, around = 0;
    for (long i = -2000; i < 2000; ++i) {
        around = std::max(around, std::abs(at(i)));
        // The bends at -1 and 0 are the only ones whose three samples span the join. They are left
        // out of the maximum, as otherwise the final comparison could never fail.
        if (i != -1 && i != 0) largestBend = std::max(largestBend, bend(i));
    }
    // Notes sound across the loop point, and the wave bends there no more than anywhere near it.
    EXPECT_GT(around, 0.02 * kFull);
    EXPECT_LE(std::max(bend(-1), bend(0)), largestBend);
}

TEST(SdlSynth, MusicStaysWellBelowTheEffects) {
    double effects = 0;
    int count = 0;
    for (const char* clip : {"beep", "success", "fail", "chime", "record"}) {
        effects += Rms(Mono(clip));
        ++count;
    }
    // The average loudness of the five effects is effects / count, and the music must stay below
    // half of it. RMS is used instead of the peak because it reflects how loud a sustained sound
    // is.
    EXPECT_LT(Rms(Mono("music")), 0.5 * effects / count);
}

TEST(SdlSynth, UnknownClipsAndImpossibleFormatsGiveNothing) {
    Log::Clear();
    EXPECT_TRUE(SdlSynth::SynthesiseClip("applause", kRate, 2).empty());
    EXPECT_TRUE(SdlSynth::SynthesiseClip("", kRate, 2).empty());
    EXPECT_TRUE(SdlSynth::SynthesiseClip("beep", 0, 2).empty());
    EXPECT_TRUE(SdlSynth::SynthesiseClip("beep", -44100, 2).empty());
    EXPECT_TRUE(SdlSynth::SynthesiseClip("beep", kRate, 0).empty());
    EXPECT_TRUE(SdlSynth::SynthesiseClip("beep", kRate, 100).empty());
    int warnings = 0;
    for (const auto& entry : Log::Take()) warnings += entry.level == LogLevel::Warning;
    // All six calls return nothing but only four warnings are expected, so changing which refusals
    // are logged changes this total.
    EXPECT_EQ(warnings, 4);
}

// Chunks can only be made while the mixer is open, so every test here opens it and closes it
// again. The test without this fixture relies on that closing.
class SdlSynthChunk : public ::testing::Test {
protected:
    void SetUp() override {
        // The 0 keeps a driver already set in the environment. Otherwise the dummy driver lets the
        // tests run on machines without sound hardware.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    void TearDown() override {
        // Goes in the reverse order of SetUp, as the mixer depends on the audio subsystem.
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Reads a chunk's samples back as 16-bit values, whatever format they were written in.
    static std::vector<int> Decode(const Mix_Chunk* chunk, Uint16 format) {
        const int bytes = SDL_AUDIO_BITSIZE(format) / 8;
        std::vector<int> out;
        // Stops before an incomplete last sample, so the inner loop never reads past the end of
        // the buffer.
        for (Uint32 at = 0; at + static_cast<Uint32>(bytes) <= chunk->alen;
             at += static_cast<Uint32>(bytes)) {
            std::uint32_t word = 0;
            for (int k = 0; k < bytes; ++k) {
                // Puts the bytes together by their place in the format, whatever the byte order of
                // the host. In a 16-bit big-endian sample byte 0 is shifted by 8 and byte 1 by 0,
                // and little-endian is the reverse.
                const int shift = SDL_AUDIO_ISBIGENDIAN(format) ? 8 * (bytes - 1 - k) : 8 * k;
                word |= static_cast<std::uint32_t>(chunk->abuf[at + static_cast<Uint32>(k)]) << shift;
            }
            // Floats have to be picked out before the size is looked at, as they are 32 bits wide
            // and would otherwise be read as integers. Copying the bits avoids a numeric
            // conversion, and 0.5 then becomes 16384.
            if (SDL_AUDIO_ISFLOAT(format)) {
                float f;
                std::memcpy(&f, &word, sizeof f);
                out.push_back(static_cast<int>(std::lround(f * 32768)));
            } else if (bytes == 1) {
                // Unsigned 8-bit audio is silent at 128, so 200 becomes (200 - 128) * 256 = 18432.
                // The low byte is lost, which is why these formats get a tolerance.
                out.push_back(SDL_AUDIO_ISSIGNED(format) ? static_cast<int8_t>(word) * 256
                                                         : (static_cast<int>(word) - 128) * 256);
            } else if (bytes == 2) {
                out.push_back(SDL_AUDIO_ISSIGNED(format) ? static_cast<int16_t>(word)
                                                         : static_cast<int>(word) - 32768);
            } else {
                // The upper 16 bits of a 32-bit sample are the original value, and the arithmetic
                // shift keeps its sign.
                out.push_back(static_cast<int>(static_cast<int32_t>(word) >> 16));
            }
        }
        return out;
    }
};

TEST_F(SdlSynthChunk, ChunksHoldTheClipInTheMixerFormat) {
    const auto reference = SdlSynth::SynthesiseClip("success", kRate, 2);
    struct Case {
        Uint16 format;
        int tolerance;  // 8-bit keeps only the high byte
    };
    for (const Case& c : {Case{AUDIO_S16LSB, 0}, Case{AUDIO_S16MSB, 0}, Case{AUDIO_U16LSB, 0},
                          Case{AUDIO_S32LSB, 0}, Case{AUDIO_S32MSB, 0}, Case{AUDIO_F32LSB, 0},
                          Case{AUDIO_F32MSB, 0}, Case{AUDIO_U8, 256}, Case{AUDIO_S8, 256}}) {
        SCOPED_TRACE(c.format);
        Mix_Chunk* chunk = SdlSynth::MakeChunk("success", kRate, c.format, 2);
        ASSERT_NE(chunk, nullptr);
        // This flag tells Mix_FreeChunk to free the sample buffer along with the chunk. Without it
        // the buffer would leak.
        EXPECT_EQ(chunk->allocated, 1);
        // The chunk length is in bytes, so it is the sample count times the bytes per sample: four
        // times for 32-bit formats, once for 8-bit.
        EXPECT_EQ(chunk->alen, reference.size() * static_cast<std::size_t>(SDL_AUDIO_BITSIZE(c.format) / 8));
        const auto decoded = Decode(chunk, c.format);
        ASSERT_EQ(decoded.size(), reference.size());
        int worst = 0;
        for (std::size_t i = 0; i < decoded.size(); ++i)
            worst = std::max(worst, std::abs(decoded[i] - reference[i]));
        EXPECT_LE(worst, c.tolerance);
        Mix_FreeChunk(chunk);
    }
}

TEST_F(SdlSynthChunk, ChunksPlayOnTheMixer) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The device may have opened with another rate, format or channel count than requested, and
    // the mixer plays chunk data as it stands, so the chunk is made to the actual values.
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    Mix_Chunk* chunk = SdlSynth::MakeChunk("beep", rate, format, channels);
    ASSERT_NE(chunk, nullptr);
    // Passing -1 takes any free channel, and a result of -1 means that nothing could be played.
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    EXPECT_GE(channel, 0) << Mix_GetError();
    // Stops playback on all channels before the memory they may be reading is freed.
    Mix_HaltChannel(-1);
    Mix_FreeChunk(chunk);
}

TEST_F(SdlSynthChunk, UnknownClipsAndFormatsMakeNoChunk) {
    Log::Clear();
    EXPECT_EQ(SdlSynth::MakeChunk("applause", kRate, AUDIO_S16SYS, 2), nullptr);
    EXPECT_EQ(SdlSynth::MakeChunk("beep", kRate, 0x0018, 2), nullptr);  // 24-bit
    EXPECT_EQ(SdlSynth::MakeChunk("beep", 0, AUDIO_S16SYS, 2), nullptr);
    int warnings = 0;
    for (const auto& entry : Log::Take()) warnings += entry.level == LogLevel::Warning;
    // Here each of the three refusals logs its own warning: the unknown name, the unsupported
    // format and the rate of zero.
    EXPECT_EQ(warnings, 3);
}

// Failing with a message matters here, since a bare null pointer would not tell the caller that
// the mixer has to be opened first.
TEST(SdlSynthClosedMixer, ChunkNeedsAnOpenMixerAndSaysSo) {
    Log::Clear();
    EXPECT_EQ(SdlSynth::MakeChunk("beep", kRate, AUDIO_S16SYS, 2), nullptr);
    EXPECT_FALSE(Log::Take().empty());
}

}  // namespace
}  // namespace mt
