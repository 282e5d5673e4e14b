#pragma once
#include <SDL2/SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Audio.hpp"

namespace mt {

class Engine;

// Sound out through SDL2_mixer. Each sound source plays on a voice of its own (a mixer channel kept
// for it), so playing it again restarts it; overlays take any free channel, so copies overlap. The
// clips are synthesised by worker threads from the moment the mixer opens, so neither the first
// frame nor quitting waits for them; a loop asked for before its clip is ready starts when it is.
// Without an audio device the game runs silently.
class SdlAudio : public IAudioOut {
public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the audio device and starts making the clips; false, with one warning, when there is
    // none.
    bool Open();
    bool IsOpen() const { return open; }
    // Starts closing the device (the app is quitting); nothing plays after it.
    void BeginClose();

    void Play(uint64_t voice, std::string_view clip, float volume, bool loop) override;
    void Stop(uint64_t voice) override;
    void PlayOneShot(std::string_view clip, float volume) override;
    void SetMuted(bool muted) override;
    bool Muted() const override { return muted; }

    // Once per frame: a disabled or hidden source falls silent (a loop pauses and goes on when the
    // source is back), a destroyed source's loop stops, and a loop that was asked for before its
    // clip was ready starts.
    void Follow(const Engine& engine);

    // The clip is made and can play (for tests, which wait for it).
    bool HasClip(std::string_view clip) { return Chunk(clip) != nullptr; }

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
    void StartJob(std::vector<std::string> names);
    void Collect();
    bool BeingMade(std::string_view clip) const;
    Mix_Chunk* ChunkOf(const std::string& name, const std::vector<int16_t>& samples) const;
    int ChannelFor(uint64_t voice);
    void Start(uint64_t voice, Mix_Chunk* chunk, float volume, bool loop);
    static int Volume(float volume);

    bool Live() const { return open && !closer.joinable(); }

    bool open = false;
    std::thread closer;
    bool muted = false;
    int channels = 0;
    int voiceChannels = 0;
    int rate = 0;
    Uint16 format = 0;
    int outputChannels = 0;
    std::map<std::string, Mix_Chunk*, std::less<>> clips;
    struct ClipJob;
    std::vector<std::shared_ptr<ClipJob>> jobs;  // clips being made, until they are chunks
    std::map<uint64_t, Voice> voices;
    std::map<uint64_t, Waiting> waiting;  // voices asking for a clip that is still being made
};

}  // namespace mt
