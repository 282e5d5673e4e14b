/*
 * Ties each audio source to its engine's mixer and to the engine clock. The first source created
 * on an engine installs one pass that serves all of them, dropping dead sources and reacting to
 * changes of enabled. A negative startedAt marks a source as stopped.
 */
#include "platform/Audio.hpp"

#include <vector>

#include "platform/AudioClips.hpp"
#include "platform/Engine.hpp"

namespace mt {

namespace {
// The live sources of an engine, for the audio pass.
struct AudioSourceList {
    std::vector<Ref<AudioSource>> sources;
    bool passInstalled = false;
};
}  // namespace

AudioSource::~AudioSource() {
    // The voice number is this object's address, which a later source may reuse, so the voice must
    // end with the object.
    if (playback.voice == 0 || playback.startedAt < 0) return;
    if (Engine* e = GetObject().GetEngine()) e->Audio().Stop(playback.voice);
}

void AudioSource::OnCreate() {
    wasEnabled = enabled;
    if (Engine* e = GetObject().GetEngine()) {
        auto& list = e->Extension<AudioSourceList>();
        if (!list.passInstalled) {
            list.passInstalled = true;
            e->AddAdvanceHook([all = &list](Engine&, float) {
                auto& sources = all->sources;
                std::erase_if(sources, [](const Ref<AudioSource>& r) { return !r; });
                for (std::size_t i = 0; i < sources.size(); ++i)
                    if (AudioSource* s = sources[i].Get()) s->FollowEnabled();
            });
        }
        list.sources.emplace_back(this);
    }
    // Play ignores a disabled source; FollowEnabled starts it once it is enabled.
    if (playOnAwake) Play();
}

void AudioSource::FollowEnabled() {
    // Compares once per pass, so switching off and on again between two passes goes unnoticed.
    if (enabled == wasEnabled) return;
    wasEnabled = enabled;
    if (!enabled)
        Stop();
    else if (playOnAwake)
        Play();
}

void AudioSource::Play() {
    Engine* e = GetObject().GetEngine();
    if (!enabled || !e || !GetObject().Live()) return;
    playback.voice = reinterpret_cast<uintptr_t>(this);
    playback.startedAt = e->Now();
    playback.loop = loop;
    e->Audio().Play(playback.voice, clip, volume, loop);
    e->RecordSound(GetObject().name, clip);
}

void AudioSource::PlayOneShot(const std::string& overlayClip) {
    Engine* e = GetObject().GetEngine();
    if (!enabled || !e || !GetObject().Live()) return;
    // Leaves playback untouched, so Stop and IsPlaying take no account of overlays.
    e->Audio().PlayOneShot(overlayClip, volume);
    e->RecordSound(GetObject().name, overlayClip);
}

void AudioSource::Stop() {
    Engine* e = GetObject().GetEngine();
    if (e && playback.voice != 0 && playback.startedAt >= 0) e->Audio().Stop(playback.voice);
    playback.startedAt = -1;
}

bool AudioSource::IsPlaying() const {
    if (playback.startedAt < 0 || !enabled) return false;
    if (playback.loop) return true;
    Engine* e = GetObject().GetEngine();
    // The end is worked out from the clock: a two-second clip started at 10 counts as playing
    // until 12.
    return e && e->Now() - playback.startedAt < ClipSeconds(clip);
}

}  // namespace mt
