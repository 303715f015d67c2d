#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioStats.h"
#include "engine/audio/ClipId.h"

struct Mix_Chunk;

namespace engine {

// One-shot sound output over SDL2_mixer. A machine without a usable audio device is normal
// (CI, headless runs): the device then stays silent, says so once, and every call is a no-op.
class AudioDevice {
public:
    // Channels the mixer starts with, and how far it may grow so overlapping plays never cut
    // each other in normal play; past the cap the oldest sound gives way.
    static constexpr int kInitialChannels = 16;
    static constexpr int kMaxChannels = 64;

    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Returns whether sound will be heard. Failing is not an error for the caller.
    bool Open();
    void Close();
    bool IsOpen() const { return _open; }

    // WAV files, cached by path. A missing or broken file warns once and gives an empty id.
    // Ids stay valid until Close, which frees every clip; load again after reopening.
    ClipId LoadClip(const std::string& path);
    // The same from the file's bytes, read by the caller (who checked where they came from);
    // `path` names the clip in the cache and in messages.
    ClipId LoadClip(const std::string& path, const std::string& bytes);
    // Remembers `path` as a clip that cannot be had, after the caller said why.
    void RefuseClip(const std::string& path);
    // volume 0..1, pan -1 (left) .. 1 (right); both are clamped.
    void PlayOneShot(ClipId clip, float volume = 1.0f, float pan = 0.0f);

    // Path a clip was loaded from (empty for an invalid id), for diagnostics and tests.
    const std::string& ClipPath(ClipId clip) const;
    int ChannelCount() const { return _channels; }
    const AudioStats& Stats() const { return _stats; }

private:
    ClipId Load(const std::string& path, const std::function<Mix_Chunk*()>& decode);
    struct Clip {
        std::string path;
        Mix_Chunk* chunk = nullptr;  // owned; freed in Close
    };

    Mix_Chunk* ChunkOf(ClipId clip) const;
    int ReserveChannel();
    void WarnSilent(const std::string& message);

    bool _open = false;
    bool _warnedOpen = false;
    int _channels = 0;
    std::vector<Clip> _clips;  // ClipId value v lives at index v - 1
    std::unordered_map<std::string, ClipId> _byPath;
    AudioStats _stats;
};

}  // namespace engine
