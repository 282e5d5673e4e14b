#include "platform/Audio.hpp"

#include "platform/AudioClips.hpp"
#include "platform/Engine.hpp"

namespace mt {

void AudioSource::OnCreate() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    Engine* e = GetObject().GetEngine();
    if (!enabled || !e || !GetObject().Live()) return;
    if (voice == 0) voice = reinterpret_cast<uintptr_t>(this);
    startedAt = e->Now();
    playingLoop = loop;
    e->Audio().Play(voice, clip, volume, loop);
    e->RecordSound(GetObject().name, clip);
}

void AudioSource::PlayOneShot(const std::string& overlayClip) {
    Engine* e = GetObject().GetEngine();
    if (!enabled || !e || !GetObject().Live()) return;
    e->Audio().PlayOneShot(overlayClip, volume);
    e->RecordSound(GetObject().name, overlayClip);
}

void AudioSource::Stop() {
    Engine* e = GetObject().GetEngine();
    if (e && voice != 0) e->Audio().Stop(voice);
    startedAt = -1;
}

bool AudioSource::IsPlaying() const {
    if (startedAt < 0 || !enabled) return false;
    if (playingLoop) return true;
    Engine* e = GetObject().GetEngine();
    return e && e->Now() - startedAt < ClipSeconds(clip);
}

}  // namespace mt
