#pragma once
// Sound for a run: owns the audio device and is the output of its engine's SoundPlays, which
// engine::Audio's one-shot plays go through, from the moment it is added to the engine. The
// device is opened once; where there is none the run stays silent (the device says so once) and
// plays are still counted. Clips are named by their path under the assets folder, loaded on
// first play and kept.
#include <string>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundOutput.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {

class AudioModule : public EngineModule, public SoundOutput {
public:
    explicit AudioModule(std::string assetsRoot, bool openDevice = true);
    AudioModule(const AudioModule&) = delete;
    AudioModule& operator=(const AudioModule&) = delete;

    void OnAdded(Engine& engine) override;
    void OnRemoved(Engine& engine) override;
    void Play(const SoundClip& clip, Vec3 position, float volume) override;
    const AudioDevice& Device() const { return _device; }

    // Left-right placement of a sound by where the main camera sees it: -1 .. 1, 0 off screen
    // edges or without a camera.
    static float PanFor(Vec3 position);

private:
    ClipId ClipFor(const SoundClip& clip);
    bool ReadClip(const std::string& path, std::string& bytes, std::string& why) const;

    std::string _assetsRoot;
    AudioDevice _device;
    std::unordered_map<std::string, ClipId> _clips;
};

}  // namespace engine
