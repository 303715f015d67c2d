#include "engine/platform/AudioModule.h"

#include "engine/audio/SoundPlays.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/data/LoadLimits.h"
#include "engine/data/SceneText.h"
#include "engine/data/TemplateLibrary.h"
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
    const std::string name = _assetsRoot + "/" + clip.path;
    ClipId id;
    std::string bytes, why;
    if (ReadClip(clip.path, bytes, why)) {
        id = _device.LoadClip(name, bytes);
    } else {
        Log::Warning("audio: cannot load clip '" + name + "' (" + why + ")");
        _device.RefuseClip(name);
    }
    _clips.emplace(clip.path, id);
    return id;
}

// The scene loader checked the path when the scene was read; the file is read at the first
// play, maybe much later, so it is checked again as it is read: inside the assets folder, a
// regular file (a FIFO put there meanwhile would stall the frame), of a bounded size.
bool AudioModule::ReadClip(const std::string& path, std::string& bytes, std::string& why) const {
    data::TemplateLibrary paths;
    paths.assetsRoot = _assetsRoot;
    std::string full;
    if (!paths.ResolveInside(path, full, why))
        return false;
    if (!data::ReadRegularFile(full, data::kMaxSoundFileBytes, bytes, why)) {
        why = "it " + why;
        return false;
    }
    return true;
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
