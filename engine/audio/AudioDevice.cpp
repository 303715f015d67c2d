#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/libraries/LazyLibrary.h"
#include "engine/libraries/Libraries.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <iostream>

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;  // stereo, so clips can be panned
constexpr int kChunkSize = 1024;    // ~23 ms: short enough that a strike sounds with the swing

// Balance law: the centre keeps both sides at full level, so an unpanned clip is exactly as loud
// as it was authored, and moving to one side only turns the other side down.
std::pair<Uint8, Uint8> PanGains(float pan) {
    const float left = pan <= 0.0f ? 1.0f : 1.0f - pan;
    const float right = pan >= 0.0f ? 1.0f : 1.0f + pan;
    return {static_cast<Uint8>(left * 255.0f + 0.5f), static_cast<Uint8>(right * 255.0f + 0.5f)};
}

}  // namespace

AudioDevice::~AudioDevice() {
    Close();
}

bool AudioDevice::Open() {
    if (_open) {
        return true;
    }
    // Only a run with a listener loads the mixer (and its codecs).
    std::string error;
    if (!MixerLibrary().Open(error)) {
        WarnSilent("no mixer (" + error + "); running silent");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        WarnSilent(std::string("no audio device (") + SDL_GetError() + "); running silent");
        return false;
    }
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kChunkSize) != 0) {
        WarnSilent(std::string("could not open the mixer (") + Mix_GetError() +
                   "); running silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    _channels = Mix_AllocateChannels(kInitialChannels);
    _open = true;
    return true;
}

void AudioDevice::Close() {
    if (!_open) {
        return;
    }
    // Channels must stop before their chunks are freed: the mixer thread reads them.
    Mix_HaltChannel(-1);
    for (Clip& clip : _clips) {
        Mix_FreeChunk(clip.chunk);
    }
    _clips.clear();
    _byPath.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _channels = 0;
    _open = false;
}

ClipId AudioDevice::LoadClip(const std::string& path) {
    return Load(path, [&] { return Mix_LoadWAV(path.c_str()); });
}

ClipId AudioDevice::LoadClip(const std::string& path, const std::string& bytes) {
    return Load(path, [&] {
        SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        return memory ? Mix_LoadWAV_RW(memory, 1) : nullptr;
    });
}

void AudioDevice::RefuseClip(const std::string& path) {
    _byPath.emplace(path, ClipId{});
}

ClipId AudioDevice::Load(const std::string& path, const std::function<Mix_Chunk*()>& decode) {
    if (!_open) {
        return {};
    }
    if (auto found = _byPath.find(path); found != _byPath.end()) {
        return found->second;  // a failed path is cached too, so it warns only once
    }
    ClipId id;
    if (Mix_Chunk* chunk = decode()) {
        _clips.push_back({path, chunk});
        id.value = static_cast<std::uint32_t>(_clips.size());
    } else {
        engine::Log::Warning("audio: cannot load clip '" + path + "' (" + Mix_GetError() + ")");
    }
    _byPath.emplace(path, id);
    return id;
}

void AudioDevice::PlayOneShot(ClipId clip, float volume, float pan) {
    ++_stats.playsRequested;
    _stats.lastRequested = clip;
    Mix_Chunk* chunk = ChunkOf(clip);
    if (chunk == nullptr) {
        return;
    }
    const int channel = ReserveChannel();
    const float level = std::clamp(volume, 0.0f, 1.0f);
    Mix_Volume(channel, static_cast<int>(level * MIX_MAX_VOLUME + 0.5f));
    const auto [left, right] = PanGains(std::clamp(pan, -1.0f, 1.0f));
    Mix_SetPanning(channel, left, right);
    if (Mix_PlayChannel(channel, chunk, 0) >= 0) {
        ++_stats.playsStarted;
    }
}

const std::string& AudioDevice::ClipPath(ClipId clip) const {
    static const std::string none;
    if (!clip.IsValid() || clip.value > _clips.size()) {
        return none;
    }
    return _clips[clip.value - 1].path;
}

Mix_Chunk* AudioDevice::ChunkOf(ClipId clip) const {
    if (!_open || !clip.IsValid() || clip.value > _clips.size()) {
        return nullptr;
    }
    return _clips[clip.value - 1].chunk;
}

// A free channel if there is one; otherwise more channels up to the cap; past the cap the oldest
// sound is cut, because the newest one is the one the player just caused.
int AudioDevice::ReserveChannel() {
    const int free = Mix_GroupAvailable(-1);
    if (free >= 0) {
        return free;
    }
    if (_channels < kMaxChannels) {
        const int first = _channels;
        _channels = Mix_AllocateChannels(std::min(_channels * 2, kMaxChannels));
        return first;
    }
    const int oldest = Mix_GroupOldest(-1);
    if (oldest < 0) {
        return 0;  // nothing plays any more, so every channel is free
    }
    Mix_HaltChannel(oldest);
    ++_stats.playsStolen;
    return oldest;
}

// Said once per device: a headless run that retries Open must not fill the log.
void AudioDevice::WarnSilent(const std::string& message) {
    if (_warnedOpen) {
        return;
    }
    _warnedOpen = true;
    engine::Log::Warning("audio: " + message);
}

}  // namespace engine
