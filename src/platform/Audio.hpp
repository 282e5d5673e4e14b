#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Object.hpp"

namespace mt {

// Where sound goes: the window's mixer, or nothing (headless).
class IAudioOut {
public:
    virtual ~IAudioOut() = default;
    // Plays `clip` on the voice of one source from its start, replacing what that voice played.
    virtual void Play(uint64_t voice, std::string_view clip, float volume, bool loop) = 0;
    virtual void Stop(uint64_t voice) = 0;
    // Plays `clip` once over whatever is playing; copies may overlap.
    virtual void PlayOneShot(std::string_view clip, float volume) = 0;
    virtual void SetMuted(bool muted) = 0;
    virtual bool Muted() const = 0;
};

class SilentAudio : public IAudioOut {
public:
    void Play(uint64_t, std::string_view, float, bool) override {}
    void Stop(uint64_t) override {}
    void PlayOneShot(std::string_view, float) override {}
    void SetMuted(bool m) override { muted = m; }
    bool Muted() const override { return muted; }

private:
    bool muted = false;
};

// A sound source on an object: plays its clip from the start, or a clip once as an overlay.
// A disabled source plays nothing: turning `enabled` off silences it at the end of the frame, and
// turning it on again plays the clip if `playOnAwake` is set. A destroyed source falls silent.
class AudioSource : public ComponentOf<AudioSource> {
public:
    AudioSource() = default;
    AudioSource(const AudioSource&) = default;
    ~AudioSource() override;

    std::string clip;
    bool playOnAwake = false;
    bool loop = false;
    float volume = 1;

    void OnCreate() override;
    void Play();
    void PlayOneShot(const std::string& overlayClip);
    void Stop();
    bool IsPlaying() const;

    // Called once per frame by the engine's audio pass: follows changes of `enabled`.
    void FollowEnabled();

private:
    // What this source is playing; a copy (a template instance) starts silent with its own voice.
    struct Playback {
        double startedAt = -1;
        bool loop = false;
        uint64_t voice = 0;
        Playback() = default;
        Playback(const Playback&) {}
        Playback& operator=(const Playback&) { return *this; }
    };
    Playback playback;
    bool wasEnabled = true;
};

}  // namespace mt
