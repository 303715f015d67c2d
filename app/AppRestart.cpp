// Hot reload: the App's side of --watch. A restart is a fresh start of the level in the same
// engine: the same seed, the clock and input from zero, the script and the built-in player from
// their beginnings, so it plays as a new run on the new assets would. With --watch=replay the
// frames played so far are then played again, without drawing, with the input they had.
#include "app/App.h"
#include "app/SceneSetup.h"
#include "engine/audio/SoundPlays.h"
#include "engine/core/Log.h"
#include "engine/data/SceneOverrides.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/physics/PhysicsModule.h"
#include "game/level/PlayerProgress.h"

namespace app {

namespace {
// Frames a replay keeps: an hour at 60 frames a second. A longer session cannot be brought back
// to the same moment; it restarts instead.
constexpr size_t kMaxLoggedFrames = 60 * 60 * 60;
}  // namespace

bool App::OpenWatch() {
    // A person at a window is who edits the assets while the game runs; where folders cannot
    // be watched (the web), only a run that asked hears that it is not.
    const bool asked = _options.watch != WatchMode::Off;
    if (!asked && RunsInRealTime())
        _options.watch = WatchMode::Restart;
    if (_options.watch == WatchMode::Off)
        return true;
    _reload = std::make_unique<AssetReload>();
    const auto check = [this](std::vector<std::string>& errors) {
        return CheckScenes(_options.assets, _options.scene, game::PlayerProgress::LevelPlaying(),
                           errors);
    };
    std::string error;
    if (!_reload->Open(_options.assets, check, error)) {
        if (asked)
            engine::Log::Warning("--watch: cannot watch the assets folder (" + error + ")");
        _reload.reset();
        _options.watch = WatchMode::Off;
    }
    return true;
}

void App::LogFrame(const std::vector<engine::PointerEvent>& events, float realDelta) {
    if (_options.watch != WatchMode::Replay || _frameLog.size() >= kMaxLoggedFrames)
        return;
    const double runTime = _engine.time().realTime;
    LoggedFrame frame;
    frame.spanStart = runTime;
    frame.spanEnd = _frameEnd;
    frame.delta = realDelta;
    frame.events = events;
    _frameLog.push_back(std::move(frame));
}

void App::DrawReloadErrors() {
    if (_reload && _renderer)
        _reload->DrawErrors(*_renderer);
}

bool App::RestartLevel(float& realDelta) {
    // The engine's modules keep state across scene loads (the physics world's broadphase among
    // it), so the scene goes, then they do, and new ones come in the order a run adds them.
    // Templates are read again, and the level list with its overrides.
    _engine.ResetScene("Empty", -1);
    _engine.Remove<engine::RenderModule>();
    _engine.Remove<engine::AudioModule>();
    _engine.Remove<engine::PhysicsModule>();
    _engine.Remove<engine::UiModule>();
    _engine.Remove<engine::SoundPlays>();
    _engine.Remove<engine::data::SceneOverrides>();
    _engine.Remove<engine::data::TemplateLibrary>();
    AddModules();
    _engine.time() = engine::TimeState{};
    _engine.input() = engine::InputState{};
    _engine.Seed(_seed);
    // The game's own state outside the scene: what a new run would start from (empty, or the
    // progress file as it stands now), on the level that was being played, which is the one
    // being worked on.
    const int level = game::PlayerProgress::LevelPlaying();
    _progress.SaveIfChanged();
    RestoreProgress();
    game::PlayerProgress::SetLevelPlaying(level);
    // The recording holds the run up to here, which replays on the assets it was made with; the
    // level played again is another run.
    if (_recorder.IsOpen()) {
        engine::Log::Info("--record: the recording ends at the restart");
        _recorder.Stop();
    }
    // The recording's digests belong to the assets it was made with.
    _recordedDigests.clear();
    _nextDigest = 0;
    if (_script)
        _script.emplace(_scriptActions);
    if (_autoplay)
        _autoplay = std::make_unique<Autoplay>(_seed);
    if (_clock)
        _clock.emplace(_options.frameDt, _options.frameJitter, _seed);
    _nextDelta = 0;
    realDelta = NextDelta();
    _lastCounter = 0;
    if (!LoadFirstScene()) {
        // The set loaded a moment ago; one that no longer does was changed again meanwhile.
        engine::Log::Error("--watch: the level did not load again; the run stops here");
        _failed = true;
        return false;
    }
    if (_options.watch != WatchMode::Replay)
        return true;
    if (_frameLog.size() >= kMaxLoggedFrames) {
        engine::Log::Warning(
            "--watch=replay: the run is longer than the input kept; restarted only");
        _frameLog.clear();
        return true;
    }
    ReplayFrames(realDelta);
    return true;
}

// The frames so far again, each with the input and delta it had; the script and the built-in
// player are asked as before, so they stand where they stood, but what they hand out now is
// dropped: the logged input is what happened.
void App::ReplayFrames(float& realDelta) {
    std::vector<LoggedFrame> frames = std::move(_frameLog);
    _frameLog.clear();
    const bool drawing = _engine.Drawing();
    _engine.SetDrawing(false);
    for (const LoggedFrame& frame : frames) {
        const double runTime = _engine.time().realTime;
        std::vector<engine::PointerEvent> ignored;
        if (_script)
            _script->Due(runTime, frame.spanEnd);
        if (_autoplay)
            _autoplay->BeforeTick(_engine, runTime, ignored);
        _engine.input().SetFrameSpan(frame.spanStart, frame.spanEnd);
        for (const engine::PointerEvent& e : frame.events)
            _engine.input().Queue(e);
        _engine.Tick(frame.delta);
        DigestKept();
        realDelta = NextDelta();
    }
    _engine.SetDrawing(drawing);
    engine::Log::Info("replayed " + std::to_string(frames.size()) + " frames of input");
    _frameLog = std::move(frames);
}

}  // namespace app
