/*
 * Builds named sound clips from arithmetic alone and packs them for SDL_mixer. A clip's length
 * comes from ClipSeconds, which sizes a zeroed floating-point Signal; the branch for its name adds
 * tones into that buffer, then scales the sum to a chosen peak. SynthesiseClip turns the result
 * into interleaved 16-bit samples, and MakeChunk calls it and re-encodes those samples in the
 * mixer's format. Tones accumulate, so scaling has to come after the last one. The working buffer
 * is local to each call, and nothing mutable is shared between calls.
 */
#include "platform/sdl/SdlSynth.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "platform/AudioClips.hpp"
#include "platform/Log.hpp"

namespace mt {

namespace {

constexpr double kPi = std::numbers::pi;

// Equal temperament around note 69 at 440 Hz: each 12 notes double the pitch, so 81 gives 880 Hz.
double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A mono signal in floating point, written with tones and normalised at the end.
struct Signal {
    int rate;
    std::vector<double> samples;
    bool wraps = false;  // a loop: what runs past the end continues at the start

    // Call only when Holds(i) is true, and with a non-empty buffer when wrapping. The second
    // modulo brings a negative index into range: with n = 100, -1 becomes 99 and 105 becomes 5.
    double& At(long long i) {
        const auto n = static_cast<long long>(samples.size());
        if (wraps) i = ((i % n) + n) % n;
        return samples[static_cast<std::size_t>(i)];
    }
    bool Holds(long long i) const { return wraps || (i >= 0 && i < static_cast<long long>(samples.size())); }
};

enum class Timbre { Sine, Bell, Triangle };

// Filled by position in several places below, so the order of the fields matters.
struct Tone {
    double start = 0;   // seconds
    double length = 0;  // seconds, envelope included: the tone is silent at start and at start + length
    double fromHz = 440, toHz = 440;
    double level = 1;
    double attack = 0.01, release = 0.03;
    double decay = 0;  // seconds for the level to fall by e, 0 to hold
    Timbre timbre = Timbre::Sine;
};

// Rises and falls along half a cosine, so a tone starts and stops without a step.
double Envelope(const Tone& tone, double t) {
    // Samples outside the tone get zero, which lets callers run a little past its end. It also
    // means t is above 0 below, so an attack of 0 never divides by zero.
    if (t <= 0 || t >= tone.length) return 0;
    double e = 1;
    if (t < tone.attack) e *= 0.5 - 0.5 * std::cos(kPi * t / tone.attack);
    // Attack and release multiply rather than exclude each other, so a tone shorter than the two
    // together still reaches zero smoothly at both ends, only with a lower top.
    const double left = tone.length - t;
    if (left < tone.release) e *= 0.5 - 0.5 * std::cos(kPi * left / tone.release);
    if (tone.decay > 0) e *= std::exp(-t / tone.decay);
    return e;
}

double Wave(Timbre timbre, double phase, double hz, int rate, double t) {
    switch (timbre) {
        case Timbre::Sine:
            return std::sin(phase);
        case Timbre::Bell:
            // A soft octave partial that fades faster than the note gives a small glassy ring.
            return std::sin(phase) + 0.28 * std::exp(-t / 0.05) * std::sin(2 * phase);
        case Timbre::Triangle: {
            // Only the odd harmonics below a third of the rate, so high notes never alias.
            double v = 0;
            // Odd harmonics with alternating signs and 1/n² weights build the triangle. At 8000 Hz
            // the limit is about 2667 Hz, so C6 (about 1047 Hz) keeps only its fundamental; at
            // 44100 Hz it keeps all five terms.
            for (int n = 1, k = 0; n <= 9 && n * hz < rate / 3.0; n += 2, ++k)
                v += (k % 2 == 0 ? 1.0 : -1.0) * std::sin(n * phase) / (n * n);
            // The full series peaks at π²/8, so this factor brings the wave to a peak of about 1.
            return v * 8 / (kPi * kPi);
        }
    }
    return 0;
}

// Mixes the tone into what is already there. Samples outside a signal that does not wrap are
// dropped.
void Add(Signal& signal, const Tone& tone) {
    const long long first = static_cast<long long>(std::ceil(tone.start * signal.rate));
    // The extra sample makes sure the tone's end is covered after rounding up; whatever falls
    // beyond the end has a zero envelope.
    const long long count = static_cast<long long>(std::ceil(tone.length * signal.rate)) + 1;
    double phase = 0;
    for (long long i = 0; i < count; ++i) {
        const long long index = first + i;
        // Time comes from the unwrapped index, so a note that crosses the loop point carries on
        // its envelope instead of restarting it.
        const double t = static_cast<double>(index) / signal.rate - tone.start;
        const double progress = std::clamp(t / tone.length, 0.0, 1.0);
        // Glides ease out, as a voice falls.
        const double hz = tone.fromHz + (tone.toHz - tone.fromHz) * (1 - (1 - progress) * (1 - progress));
        if (signal.Holds(index))
            signal.At(index) += tone.level * Envelope(tone, t) * Wave(tone.timbre, phase, hz, signal.rate, t);
        // Phase is summed step by step because the frequency may change during the tone; computing
        // it as hz times t would bend the pitch of a glide. It advances even for samples that are
        // not stored. Taking off whole turns is harmless, as Wave uses only whole multiples of the
        // phase.
        phase += 2 * kPi * hz / signal.rate;
        if (phase > 2 * kPi) phase -= 2 * kPi;
    }
}

// A short burst of softened noise: the "tick" at the front of a click.
void AddNoise(Signal& signal, double start, double length, double level) {
    // The fixed seed makes the noise identical on every call, so a clip comes out the same each
    // time.
    unsigned state = 0x1234567u;
    double smooth = 0;
    // Used only for its envelope: 15% of the length rises and 60% falls. The zero frequencies are
    // never read, and the level is applied separately below.
    const Tone shape{start, length, 0, 0, 1, length * 0.15, length * 0.6, 0, Timbre::Sine};
    const long long first = static_cast<long long>(std::ceil(start * signal.rate));
    const long long count = static_cast<long long>(std::ceil(length * signal.rate)) + 1;
    for (long long i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits of the state map to the range from -1 up to, but not including, 1. The
        // next line is a simple low-pass filter that moves 35% of the way to each new value.
        const double white = (state >> 8) / static_cast<double>(1u << 24) * 2 - 1;
        smooth += 0.35 * (white - smooth);
        const long long index = first + i;
        if (signal.Holds(index))
            signal.At(index) +=
                level * smooth * Envelope(shape, static_cast<double>(index) / signal.rate - start);
    }
}

// Scales the loudest sample to the given peak, so the levels passed to Add only set the balance
// within a clip. A highest value of 1.25 with a peak of 0.45 multiplies everything by 0.36.
// Silence is left alone to avoid dividing by zero.
void Normalise(Signal& signal, double peak) {
    double highest = 0;
    for (double v : signal.samples) highest = std::max(highest, std::abs(v));
    if (highest <= 0) return;
    for (double& v : signal.samples) v *= peak / highest;
}

Tone Note(double start, double length, double note, Timbre timbre, double attack, double release,
          double decay = 0, double level = 1) {
    const double hz = MidiHz(note);
    return Tone{start, length, hz, hz, level, attack, release, decay, timbre};
}

// The loop: 32 beats at 96 bpm make exactly 20 seconds, eight bars in C major pentatonic. The last
// notes ring on over the loop point, which is seamless because the signal wraps around.
void Music(Signal& signal) {
    // Must be set before the first Add, or the tails past the end would be dropped. The wrap uses
    // the buffer's length, so the clip has to last the full 20 seconds for bar 8 to lead into bar
    // 1 in time.
    signal.wraps = true;
    const double beat = 60.0 / 96.0;
    struct Step {
        double beat, beats;
        int note;
    };
    enum : int { G4 = 67, A4 = 69, C5 = 72, D5 = 74, E5 = 76, G5 = 79, A5 = 81, C6 = 84 };
    static const Step kLead[] = {
        {0, 1, E5},  {1, 1, G5},   {2, .5, A5},    {2.5, .5, G5},  {3, 1, E5},      // bar 1
        {4, 1, C5},  {5, .5, D5},  {5.5, .5, E5},  {6, 2, A4},                      // bar 2
        {8, 1, D5},  {9, 1, E5},   {10, 1, G5},    {11, 1, E5},                     // bar 3
        {12, 3, D5}, {15, .5, G4}, {15.5, .5, A4},                                  // bar 4
        {16, 1, E5}, {17, 1, G5},  {18, 1, C6},    {19, .5, A5},   {19.5, .5, G5},  // bar 5
        {20, 1, A5}, {21, 1, G5},  {22, 2, E5},                                     // bar 6
        {24, 1, D5}, {25, .5, E5}, {25.5, .5, G5}, {26, 1, A5},    {27, 1, G5},     // bar 7
        {28, 1, E5}, {29, 1, D5},  {30, 1.5, C5},  {31.5, .5, G4},  // bar 8, leading into bar 1
    };
    for (const Step& s : kLead)
        Add(signal, Note(s.beat * beat, s.beats * beat * 0.96 + 0.08, s.note, Timbre::Triangle, 0.015, 0.09,
                         0.9, 0.55));
    // Root and fifth per bar: C, A, D, G twice. The last bass note rings over the loop point.
    static const int kRoots[] = {48, 45, 50, 43, 48, 45, 50, 43};
    for (int bar = 0; bar < 8; ++bar) {
        const double at = bar * 4 * beat;
        // The last fifth starts at 18.75 s and lasts 1.8 s, so it sounds for 0.55 s into the next
        // pass.
        const double tail = bar == 7 ? 0.5 : 0.0;
        Add(signal, Note(at, 2 * beat + 0.05, kRoots[bar], Timbre::Sine, 0.03, 0.12, 1.6, 0.5));
        Add(signal,
            Note(at + 2 * beat, 2 * beat + 0.05 + tail, kRoots[bar] + 7, Timbre::Sine, 0.03, 0.12, 1.6, 0.4));
    }
}

// Expects a zeroed buffer already sized to the clip. An unknown name returns false and leaves it
// untouched.
bool Synthesise(std::string_view name, Signal& s) {
    const double end = static_cast<double>(s.samples.size()) / s.rate;
    if (name == "beep") {
        Add(s, Tone{0, end, 880, 880, 1, 0.012, 0.06, 0.09, Timbre::Sine});
        Normalise(s, 0.45);
    } else if (name == "success") {
        Add(s, Note(0, 0.10, 84, Timbre::Bell, 0.006, 0.04, 0.12));           // C6
        Add(s, Note(0.07, end - 0.07, 88, Timbre::Bell, 0.006, 0.06, 0.12));  // E6
        Normalise(s, 0.45);
    } else if (name == "fail") {
        Tone low{0, end, 220, 180, 1, 0.02, 0.09, 0.35, Timbre::Triangle};
        Add(s, low);
        // The same glide an octave lower and at half the level, as a plain sine under the
        // triangle.
        low.level = 0.5;
        low.timbre = Timbre::Sine;
        low.fromHz = 110;
        low.toHz = 90;
        Add(s, low);
        Normalise(s, 0.5);
    } else if (name == "click") {
        Add(s, Tone{0, end, 1500, 1500, 1, 0.0015, 0.012, 0.008, Timbre::Sine});
        AddNoise(s, 0, 0.006, 0.35);
        Normalise(s, 0.35);
    } else if (name == "tick") {
        Add(s, Tone{0, end, 1200, 1200, 1, 0.002, 0.01, 0.008, Timbre::Sine});
        Normalise(s, 0.12);
    } else if (name == "chime") {
        const int notes[] = {84, 88, 91};  // C6 E6 G6
        for (int i = 0; i < 3; ++i) {
            // The notes enter 0.07 s apart and all ring to the end of the clip, each a little
            // quieter: 1, 0.88, 0.76.
            const double at = i * 0.07;
            Add(s, Note(at, end - at, notes[i], Timbre::Bell, 0.005, 0.08, 0.12, 1.0 - 0.12 * i));
        }
        Normalise(s, 0.45);
    } else if (name == "record") {
        // G5 C6 E6, then a held G6: a small fanfare.
        const double starts[] = {0, 0.09, 0.18, 0.27};
        const int notes[] = {79, 84, 88, 91};
        for (int i = 0; i < 4; ++i) {
            // The first three notes last 0.13 s but start 0.09 s apart, so each overlaps the next
            // by 0.04 s. The fourth takes all the time that is left.
            const double length = i < 3 ? 0.13 : end - starts[i];
            Add(s, Note(starts[i], length, notes[i], Timbre::Triangle, 0.008, i < 3 ? 0.05 : 0.15,
                        i < 3 ? 0 : 0.25));
            Add(s, Note(starts[i], length, notes[i] - 12, Timbre::Sine, 0.008, i < 3 ? 0.05 : 0.15,
                        i < 3 ? 0 : 0.25, 0.35));
        }
        Normalise(s, 0.5);
    } else if (name == "music") {
        Music(s);
        Normalise(s, 0.22);
    } else {
        return false;
    }
    return true;
}

// Writes the low bytes of the value in the requested order, whatever the host's own order is:
// 0x1234 in two bytes becomes 12 34 big-endian or 34 12 little-endian.
void PutBytes(Uint8* out, std::uint32_t value, int bytes, bool bigEndian) {
    for (int i = 0; i < bytes; ++i) {
        const int shift = bigEndian ? 8 * (bytes - 1 - i) : 8 * i;
        out[i] = static_cast<Uint8>((value >> shift) & 0xFF);
    }
}

}  // namespace

std::vector<int16_t> SdlSynth::SynthesiseClip(std::string_view name, int sampleRate, int channels) {
    const float seconds = ClipSeconds(name);
    // A length of zero or less marks an unknown clip; it returns without a warning here, and
    // MakeChunk reports it.
    if (seconds <= 0) return {};
    if (sampleRate < minRate || sampleRate > maxRate || channels < 1 || channels > maxChannels) {
        Log::Warning("Sound \"" + std::string(name) + "\" cannot be made at " + std::to_string(sampleRate) +
                     " Hz with " + std::to_string(channels) + " channels");
        return {};
    }
    const auto frames = static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * sampleRate));
    Signal signal{sampleRate, std::vector<double>(frames, 0.0)};
    if (!Synthesise(name, signal)) return {};

    std::vector<int16_t> out(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        // Clamping first keeps the result within -32767 to 32767, so the cast cannot overflow. A
        // peak of 0.45 becomes 14745.
        const auto v = static_cast<int16_t>(std::lround(std::clamp(signal.samples[i], -1.0, 1.0) * 32767));
        std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(i * static_cast<std::size_t>(channels)),
                    channels, v);
    }
    return out;
}

// The rate, format and channel count must be those the mixer was opened with, because
// Mix_QuickLoad_RAW takes the bytes as they are and converts nothing.
Mix_Chunk* SdlSynth::MakeChunk(std::string_view name, int rate, Uint16 format, int channels) {
    const int bits = SDL_AUDIO_BITSIZE(format);
    const bool isFloat = SDL_AUDIO_ISFLOAT(format);
    if (!(bits == 8 || bits == 16 || bits == 32) || (isFloat && bits != 32)) {
        Log::Warning("Sound \"" + std::string(name) + "\": audio format " + std::to_string(format) +
                     " is not supported");
        return nullptr;
    }
    const std::vector<int16_t> samples = SynthesiseClip(name, rate, channels);
    if (samples.empty()) {
        if (ClipSeconds(name) <= 0) Log::Warning("Sound \"" + std::string(name) + "\" is unknown");
        return nullptr;
    }
    const int bytes = bits / 8;
    const bool bigEndian = SDL_AUDIO_ISBIGENDIAN(format);
    const bool isSigned = SDL_AUDIO_ISSIGNED(format);
    const std::size_t length = samples.size() * static_cast<std::size_t>(bytes);
    // Comes from SDL's allocator because Mix_FreeChunk releases the samples with SDL_free.
    auto* buffer = static_cast<Uint8*>(SDL_malloc(length));
    if (buffer == nullptr) {
        Log::Warning("Sound \"" + std::string(name) + "\": out of memory");
        return nullptr;
    }
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const int v = samples[i];
        std::uint32_t word = 0;
        if (isFloat) {
            const float f = static_cast<float>(v) / 32768.0f;
            // Copies the float's bit pattern, so PutBytes can order its bytes like those of an
            // integer.
            std::memcpy(&word, &f, sizeof word);
        } else if (bits == 8) {
            // Keeps the high byte. Unsigned formats have silence at mid-range, hence the offset: 0
            // becomes 128 here, and 32768 in the 16-bit case below.
            word = static_cast<std::uint32_t>(isSigned ? (v >> 8) & 0xFF : (v >> 8) + 128);
        } else if (bits == 16) {
            word = static_cast<std::uint32_t>(isSigned ? v & 0xFFFF : v + 32768);
        } else {
            // The 16-bit value fills the upper half of the word and the lower half stays zero.
            // Converting to unsigned before the shift keeps negative samples well defined: -1
            // becomes 0xFFFF0000.
            word =
                isSigned ? static_cast<std::uint32_t>(v) << 16 : static_cast<std::uint32_t>(v + 32768) << 16;
        }
        PutBytes(buffer + i * static_cast<std::size_t>(bytes), word, bytes, bigEndian);
    }
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(buffer, static_cast<Uint32>(length));
    if (chunk == nullptr) {
        // Without a chunk nothing else owns the buffer, so it is freed here.
        SDL_free(buffer);
        Log::Warning("Sound \"" + std::string(name) + "\" could not be loaded: " + Mix_GetError());
        return nullptr;
    }
    chunk->allocated = 1;  // Mix_FreeChunk now frees the samples with the chunk
    return chunk;
}

}  // namespace mt
