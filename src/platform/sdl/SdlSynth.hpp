#pragma once
#include <SDL2/SDL_mixer.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace mt {

// The game's sounds, made in code: soft sine and triangle tones with rounded envelopes that start
// and end in silence, and a quiet pentatonic music loop whose end joins its start without a click.
// Every clip is exactly as long as the clip table says. Synthesis keeps no state, so the long music
// loop can be made on a worker thread.
class SdlSynth {
public:
    static constexpr int minRate = 8000;
    static constexpr int maxRate = 192000;
    static constexpr int maxChannels = 8;

    // Interleaved 16-bit samples, the same signal on every channel; empty for an unknown clip or a
    // rate or channel count out of range.
    static std::vector<int16_t> SynthesiseClip(std::string_view name, int sampleRate, int channels);

    // The clip in the mixer's output format (8, 16 or 32 bit, integer or float, either byte order),
    // ready for Mix_PlayChannel. The chunk owns its samples: Mix_FreeChunk releases everything.
    // Null, with a warning, when the clip is unknown, the format unsupported or the mixer not open.
    static Mix_Chunk* MakeChunk(std::string_view name, int rate, Uint16 format, int channels);
};

}  // namespace mt
