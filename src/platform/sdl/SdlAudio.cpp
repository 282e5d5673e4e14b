#include "platform/sdl/SdlAudio.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <unordered_map>

#include "platform/AudioClips.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/sdl/SdlSynth.hpp"

namespace mt {

namespace {
constexpr int kFirstVoiceChannels = 16;
constexpr int kMaxVoiceChannels = 64;
constexpr int kFirstOverlayChannels = 16;
constexpr int kMaxChannels = 160;
constexpr std::string_view kMusic = "music";
}  // namespace

// Clips a worker is synthesising: it writes only into its job, which it shares with the audio
// out until that takes the samples.
struct SdlAudio::ClipJob {
    std::vector<std::string> names;
    std::vector<std::vector<int16_t>> samples;
    std::atomic<bool> done{false};
};

SdlAudio::~SdlAudio() {
    // Clips still being made are left to their worker, which owns what it writes into.
    jobs.clear();
    if (!open) return;
    if (closer.joinable()) {
        closer.join();
    } else {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    for (auto& [name, chunk] : clips) Mix_FreeChunk(chunk);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::BeginClose() {
    if (!open || closer.joinable()) return;
    // Closing the device waits for the audio thread to finish its buffers; the app's other
    // tear-down goes on meanwhile.
    closer = std::thread([] {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    });
}

namespace {

// Whether this machine can have sound at all. Without a sound card or a sound server, opening the
// device would only make the audio libraries print their own errors before ours.
bool AudioDevicePossible() {
    const char* asked = std::getenv("SDL_AUDIODRIVER");
    if (asked != nullptr && *asked != '\0') return true;
#ifdef __linux__
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return true;
    if (std::getenv("PULSE_SERVER") != nullptr) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return false;
    const std::filesystem::path dir(runtime);
    return std::filesystem::exists(dir / "pulse" / "native", ec) ||
           std::filesystem::exists(dir / "pipewire-0", ec);
#else
    return true;
#endif
}

}  // namespace

bool SdlAudio::Open() {
    if (open) return true;
    if (!AudioDevicePossible()) {
        Log::Warning("No audio device (no sound card or sound server): the game runs without sound");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No audio device (") + SDL_GetError() + "): the game runs without sound");
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 512) != 0) {
        Log::Warning(std::string("No audio device (") + Mix_GetError() + "): the game runs without sound");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_QuerySpec(&rate, &format, &outputChannels);
    voiceChannels = kFirstVoiceChannels;
    channels = Mix_AllocateChannels(kFirstVoiceChannels + kFirstOverlayChannels);
    Mix_ReserveChannels(voiceChannels);
    open = true;
    // The clips are synthesised by workers while the window opens: the short ones together (they are
    // ready in a few milliseconds), the long music loop on its own.
    std::vector<std::string> effects;
    for (const auto& clip : kClips)
        if (clip.name != kMusic) effects.emplace_back(clip.name);
    StartJob(std::move(effects));
    StartJob({std::string(kMusic)});
    SetMuted(muted);
    return true;
}

void SdlAudio::StartJob(std::vector<std::string> names) {
    auto job = std::make_shared<ClipJob>();
    job->names = std::move(names);
    jobs.push_back(job);
    std::thread([job, r = rate, c = outputChannels] {
        // Background work: the first frames go first.
        SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
        for (const auto& name : job->names) job->samples.push_back(SdlSynth::SynthesiseClip(name, r, c));
        job->done.store(true, std::memory_order_release);
    }).detach();
}

Mix_Chunk* SdlAudio::ChunkOf(const std::string& name, const std::vector<int16_t>& samples) const {
    if (format != AUDIO_S16SYS || samples.empty())
        return SdlSynth::MakeChunk(name, rate, format, outputChannels);
    const std::size_t bytes = samples.size() * sizeof(int16_t);
    auto* buffer = static_cast<Uint8*>(SDL_malloc(bytes));
    if (!buffer) return nullptr;
    std::memcpy(buffer, samples.data(), bytes);
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(buffer, static_cast<Uint32>(bytes));
    if (!chunk) {
        SDL_free(buffer);
        return nullptr;
    }
    chunk->allocated = 1;  // Mix_FreeChunk frees the samples too
    return chunk;
}

void SdlAudio::Collect() {
    for (auto it = jobs.begin(); it != jobs.end();) {
        ClipJob& job = **it;
        if (!job.done.load(std::memory_order_acquire)) {
            ++it;
            continue;
        }
        for (std::size_t i = 0; i < job.names.size(); ++i)
            if (Mix_Chunk* chunk = ChunkOf(job.names[i], job.samples[i])) clips.emplace(job.names[i], chunk);
        it = jobs.erase(it);
    }
}

bool SdlAudio::BeingMade(std::string_view clip) const {
    for (const auto& job : jobs)
        if (std::find(job->names.begin(), job->names.end(), clip) != job->names.end()) return true;
    return false;
}

int SdlAudio::Volume(float volume) {
    if (!std::isfinite(volume)) return 0;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

Mix_Chunk* SdlAudio::Chunk(std::string_view clip) {
    if (auto it = clips.find(clip); it != clips.end()) return it->second;
    if (jobs.empty()) return nullptr;
    Collect();
    if (auto it = clips.find(clip); it != clips.end()) return it->second;
    return nullptr;
}

int SdlAudio::ChannelFor(uint64_t voice) {
    if (auto it = voices.find(voice); it != voices.end()) return it->second.channel;
    std::vector<bool> taken(static_cast<std::size_t>(voiceChannels), false);
    for (auto& [id, v] : voices) taken[static_cast<std::size_t>(v.channel)] = true;
    for (int ch = 0; ch < voiceChannels; ++ch)
        if (!taken[static_cast<std::size_t>(ch)]) return ch;
    // Every voice channel has an owner: take one whose sound is over.
    for (auto it = voices.begin(); it != voices.end(); ++it) {
        if (Mix_Playing(it->second.channel) == 0) {
            int ch = it->second.channel;
            voices.erase(it);
            return ch;
        }
    }
    if (voiceChannels >= kMaxVoiceChannels) return -1;
    int first = voiceChannels;
    voiceChannels += 8;
    channels = Mix_AllocateChannels(std::max(channels, voiceChannels + kFirstOverlayChannels));
    Mix_ReserveChannels(voiceChannels);
    return first;
}

void SdlAudio::Start(uint64_t voice, Mix_Chunk* chunk, float volume, bool loop) {
    int ch = ChannelFor(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    Mix_Volume(ch, Volume(volume));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        voices.erase(voice);
        return;
    }
    voices[voice] = Voice{ch, loop, false};
}

void SdlAudio::Play(uint64_t voice, std::string_view clip, float volume, bool loop) {
    if (!Live()) return;
    waiting.erase(voice);
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) {
        // A loop asked for before its clip is made starts when it is; a short sound that early is
        // not heard.
        if (loop && BeingMade(clip)) {
            Stop(voice);
            waiting[voice] = Waiting{std::string(clip), volume, loop};
        }
        return;
    }
    Start(voice, chunk, volume, loop);
}

void SdlAudio::Stop(uint64_t voice) {
    waiting.erase(voice);
    auto it = voices.find(voice);
    if (it == voices.end()) return;
    if (Live()) Mix_HaltChannel(it->second.channel);
    voices.erase(it);
}

void SdlAudio::PlayOneShot(std::string_view clip, float volume) {
    if (!Live()) return;
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return;
    // A free overlay channel gets its volume before it starts, so no sample sounds at another level.
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (int ch = voiceChannels; ch < channels; ++ch) {
            if (Mix_Playing(ch) != 0) continue;
            Mix_Volume(ch, Volume(volume));
            Mix_PlayChannel(ch, chunk, 0);
            return;
        }
        if (channels >= kMaxChannels) return;  // that many copies at once: this one is not heard
        channels = Mix_AllocateChannels(std::min(channels + 16, kMaxChannels));
    }
}

void SdlAudio::SetMuted(bool value) {
    muted = value;
    if (Live()) Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

void SdlAudio::Follow(const Engine& engine) {
    if (!Live()) return;
    std::unordered_map<uint64_t, bool> audible;
    for (SceneObject* o : engine.AllObjects()) {
        for (auto& c : o->Components()) {
            if (auto* source = dynamic_cast<AudioSource*>(c.get()))
                audible[reinterpret_cast<uintptr_t>(source)] = source->enabled && o->ActiveInHierarchy();
        }
    }
    for (auto it = waiting.begin(); it != waiting.end();) {
        auto found = audible.find(it->first);
        if (found == audible.end()) {
            it = waiting.erase(it);
            continue;
        }
        Mix_Chunk* chunk = Chunk(it->second.clip);
        if (!chunk && BeingMade(it->second.clip)) {
            ++it;
            continue;
        }
        Waiting w = it->second;
        uint64_t voice = it->first;
        it = waiting.erase(it);
        if (chunk) Start(voice, chunk, w.volume, w.loop);
    }
    for (auto it = voices.begin(); it != voices.end();) {
        Voice& v = it->second;
        auto found = audible.find(it->first);
        bool alive = found != audible.end();
        bool hear = alive && found->second;
        if (!alive && (v.loop || Mix_Playing(v.channel) == 0)) {
            // A short sound of a source that is gone plays to its end; a loop ends with its source.
            Mix_HaltChannel(v.channel);
            it = voices.erase(it);
            continue;
        }
        if (alive && !hear) {
            if (!v.loop) {
                Mix_HaltChannel(v.channel);
                it = voices.erase(it);
                continue;
            }
            if (!v.paused) Mix_Pause(v.channel);
            v.paused = true;
        } else if (hear && v.paused) {
            Mix_Resume(v.channel);
            v.paused = false;
        }
        ++it;
    }
}

int SdlAudio::VoicesPlaying() const {
    if (!Live()) return 0;
    int n = 0;
    for (auto& [id, v] : voices)
        if (!v.paused && Mix_Playing(v.channel) != 0) ++n;
    return n;
}

int SdlAudio::ChannelsPlaying() const {
    if (!Live()) return 0;
    return Mix_Playing(-1) - Mix_Paused(-1);
}

}  // namespace mt
