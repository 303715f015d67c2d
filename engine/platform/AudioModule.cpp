#include "engine/platform/AudioModule.h"

#include "engine/audio/SoundPlays.h"
#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/scene3d/Camera.h"

namespace engine {

namespace {
// A sound at the screen's edge is only panned this far, so nothing plays in one ear alone.
constexpr float kMaxPan = 0.6f;
}  // namespace

AudioModule::AudioModule(std::string assetsRoot, bool openDevice)
    : _assetsRoot(std::move(assetsRoot)) {
    if (openDevice)
        _device.Open();
}

void AudioModule::OnAdded(Engine& engine) {
    engine.GetOrAdd<SoundPlays>().SetOutput(this);
}

void AudioModule::OnRemoved(Engine& engine) {
    SoundPlays* plays = engine.Find<SoundPlays>();
    if (plays && plays->Output() == this)
        plays->SetOutput(nullptr);
}

void AudioModule::Play(const SoundClip& clip, Vec3 position, float volume) {
    if (clip.Empty() || !_device.IsOpen())
        return;
    _device.PlayOneShot(ClipFor(clip), volume, PanFor(position));
}

ClipId AudioModule::ClipFor(const SoundClip& clip) {
    auto found = _clips.find(clip.path);
    if (found != _clips.end())
        return found->second;
    // A clip that fails to load is remembered as empty too: the device warned once already.
    ClipId id = _device.LoadClip(_assetsRoot + "/" + clip.path);
    _clips.emplace(clip.path, id);
    return id;
}

float AudioModule::PanFor(Vec3 position) {
    const Camera* camera = Camera::Main();
    if (!camera)
        return 0;
    Vec3 screen = camera->WorldToScreenPoint(position);
    if (screen.z <= 0)
        return 0;
    float across = Mathf::Clamp(screen.x / kScreenWidth * 2 - 1, -1.0f, 1.0f);
    return across * kMaxPan;
}

}  // namespace engine
