#pragma once
#include <SDL2/SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Audio.hpp"

namespace mt {

class Engine;

// Sound out through SDL2_mixer. Each sound source plays on a voice of its own (a mixer channel kept
// for it), so playing it again restarts it; overlays take any free channel, so copies overlap. The
// clips are synthesised when the mixer opens; the long music loop is made on a worker thread so the
// first frame does not wait for it (nor does quitting), and starts as soon as it is ready. Without an
// audio device the game runs silently.
class SdlAudio : public IAudioOut {
public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the audio device and makes the clips; false, with one warning, when there is none.
    bool Open();
    bool IsOpen() const { return open; }

    void Play(uint64_t voice, std::string_view clip, float volume, bool loop) override;
    void Stop(uint64_t voice) override;
    void PlayOneShot(std::string_view clip, float volume) override;
    void SetMuted(bool muted) override;
    bool Muted() const override { return muted; }

    // Once per frame: a disabled or hidden source falls silent (a loop pauses and goes on when the
    // source is back), a destroyed source's loop stops, and a music loop that was asked for before it
    // was ready starts.
    void Follow(const Engine& engine);

    // What is sounding, for tests.
    int VoicesPlaying() const;
    int ChannelsPlaying() const;

private:
    struct Voice {
        int channel = -1;
        bool loop = false;
        bool paused = false;
    };
    struct Waiting {
        std::string clip;
        float volume = 1;
        bool loop = false;
    };

    Mix_Chunk* Chunk(std::string_view clip);
    int ChannelFor(uint64_t voice);
    void Start(uint64_t voice, Mix_Chunk* chunk, float volume, bool loop);
    static int Volume(float volume);

    bool open = false;
    bool muted = false;
    int channels = 0;
    int voiceChannels = 0;
    int rate = 0;
    Uint16 format = 0;
    int outputChannels = 0;
    std::map<std::string, Mix_Chunk*, std::less<>> clips;
    struct MusicJob;
    std::shared_ptr<MusicJob> music;  // the loop being made, until it is a chunk
    std::map<uint64_t, Voice> voices;
    std::map<uint64_t, Waiting> waiting;  // voices asking for a clip that is still being made
};

}  // namespace mt
