#include "app/App.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <string_view>

#include "app/OutputPaths.h"
#include "app/SceneSetup.h"
#include "app/StateDigest.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/ScreenFit.h"
#include "engine/storage/FileAnalyticsSink.h"
#include "engine/storage/FileIo.h"
#include "engine/storage/SettingsStore.h"
#include "game/GameTypes.h"
#include "game/core/EffectTrace.h"
#include "game/level/GameSettings.h"
#include "game/level/LevelManager.h"
#include "game/level/PlayerProgress.h"

namespace app {

namespace {

// The folder name of the game's settings and analytics (the game's own code names it too).
constexpr std::string_view kAppName = "nailrush";
// A run that draws nothing to a screen has to end by itself.
constexpr double kDefaultUnattendedSeconds = 30;
constexpr double kTimeSlack = 1e-9;
// An input script; a recording of an hour of play at 60 frames a second is a few megabytes.
constexpr size_t kMaxInputBytes = 256u << 20;
// During play the progress (the coins, mostly) is written to disk at most this often: each write
// waits for the disk. Between levels every change is written at once.
#ifndef __EMSCRIPTEN__
constexpr double kProgressSaveSeconds = 2;
#endif

engine::PointerEvent::Kind KindOf(engine::render::PointerPhase phase) {
    using Phase = engine::render::PointerPhase;
    using Kind = engine::PointerEvent::Kind;
    switch (phase) {
        case Phase::Down:
            return Kind::Down;
        case Phase::Up:
            return Kind::Up;
        case Phase::Cancel:
            return Kind::Cancel;
        case Phase::Move:
            break;
    }
    return Kind::Move;
}

const char* PauseText(App::PauseReason why) {
    switch (why) {
        case App::PauseReason::Hidden:
            return "paused: the page is hidden";
        case App::PauseReason::GraphicsLost:
            return "paused: the drawing context is lost";
        case App::PauseReason::Sideways:
            break;
    }
    return "paused: the screen is sideways";
}

// Numbers in messages: a seed in full, seconds to the digit that tells two floats apart.
std::string Number(uint64_t n) {
    return std::to_string(n);
}

std::string Number(float seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(seconds));
    return buf;
}

struct FontBake {
    std::unique_ptr<engine::render::FontAtlas> atlas;
    std::string error;
};

std::future<FontBake> BakeFont() {
    // The page has no threads to spare: there it is baked when asked for.
#ifdef __EMSCRIPTEN__
    constexpr auto policy = std::launch::deferred;
#else
    constexpr auto policy = std::launch::async;
#endif
    return std::async(policy, [] {
        FontBake out;
        out.atlas =
            engine::render::FontAtlas::Bake(engine::render::RendererConfig{}.fontPaths, out.error);
        return out;
    });
}

}  // namespace

App::App(AppOptions options) : _options(std::move(options)) {
    _pendingShots = _options.screenshots;
    std::stable_sort(_pendingShots.begin(), _pendingShots.end(),
                     [](const Screenshot& a, const Screenshot& b) { return a.time < b.time; });
    SetAutoplayRequested(_options.autoplay);
    game::RegisterSceneTypes(_engine.Types());
}

App::~App() {
    // The scene goes first, while the modules its objects use are still there.
    _engine.ResetScene("Empty", -1);
    _tuningPanels.reset();
    _haptics.reset();
    _playByPlay.reset();
    _trace.reset();
}

int App::Run() {
    if (!Start())
        return 1;
    while (Step()) {
    }
    return Finish();
}

bool App::Start() {
    if (!Setup())
        return false;
    _timeLimit = _options.seconds.value_or(_options.mode == RunMode::Windowed && _window &&
                                                   _window->GetMode() ==
                                                       engine::render::Window::Mode::Windowed
                                               ? std::numeric_limits<double>::infinity()
                                               : kDefaultUnattendedSeconds);
    _realDelta = NextDelta();
    return true;
}

bool App::Step() {
    if (Paused()) {
        DiscardWindowInput();
        return true;
    }
    if (_engine.time().realTime + kTimeSlack >= _timeLimit || !Frame(_realDelta))
        return false;
    KeepProgress();
    return true;
}

void App::Pause(PauseReason why) {
    const int bit = static_cast<int>(why);
    if (_pausedFor & bit)
        return;
    engine::Log::Info(PauseText(why));
    if (!Paused()) {
        // The next frame that runs sees the press end without a blow, whatever gave it.
        std::vector<engine::render::PointerEvent> ended;
        if (_window)
            _window->CancelPointer(ended);
        // Through the next frame's input, so a recording holds it too.
        _pendingInput.push_back({engine::PointerEvent::Kind::Cancel, _engine.input().Position()});
    }
    _pausedFor |= bit;
    if (why == PauseReason::GraphicsLost)
        DropGraphics();
}

void App::Resume(PauseReason why) {
    const int bit = static_cast<int>(why);
    if (!(_pausedFor & bit))
        return;
    if (why == PauseReason::GraphicsLost && !RebuildGraphics())
        return;
    _pausedFor &= ~bit;
    if (Paused())
        return;
    engine::Log::Info("resumed");
    // Touches made while paused were never the game's; the time away is no frame's delta.
    DiscardWindowInput();
    _lastCounter = 0;
}

// The context's objects are gone with it; deleting their names now is harmless, later it would
// touch the restored context.
void App::DropGraphics() {
    if (!_renderer)
        return;
    if (_tuningPanels)
        _tuningPanels->DropGraphics();
    _engine.Get<engine::RenderModule>().SetRenderer(nullptr);
    _renderer.reset();
}

bool App::RebuildGraphics() {
    if (_renderer || !_window || !_engine.Find<engine::RenderModule>())
        return true;
    std::string error;
    _renderer = engine::render::Renderer::Create(error);
    if (!_renderer) {
        engine::Log::Error("cannot rebuild the renderer: " + error);
        return false;
    }
    _engine.Get<engine::RenderModule>().SetRenderer(_renderer.get());
    return true;
}

void App::DiscardWindowInput() {
    if (_window)
        _window->PollEvents();
}

int App::Finish() {
    StatsWritten(true);
    _progress.SaveIfChanged();
    game::GameSettings::CloseStore();
    // A screenshot asked for is part of what the run was for: one not taken fails it.
    for (const Screenshot& shot : _pendingShots) {
        engine::Log::Error(
            "screenshot at " + Number(static_cast<float>(shot.time)) +
            " s not taken: " + (_renderer ? "the run ended first" : "this run does not draw"));
        _failed = true;
    }
    _pendingShots.clear();
    // What is still buffered for standard output (the play-by-play) must get there too.
    if (std::fflush(stdout) != 0 && !_failed) {
        engine::Log::Error(std::string("cannot write to standard output: ") + std::strerror(errno));
        _failed = true;
    }
    return _failed ? 1 : 0;
}

bool App::Setup() {
    if (!CheckAssets() || !CheckOutputs() || !OpenDisplay() || !OpenObservers())
        return false;
    _engine.Seed(_seed);
    AddModules();
    return OpenProgress() && LoadFirstScene() && OpenWatch();
}

// A player's own run keeps its progress in the user's data folder. Runs nobody plays by hand
// start from none, so that a trace does not depend on the runs before it, unless --progress
// names a file for them.
bool App::OpenProgress() {
    const bool unattended =
        _options.mode != RunMode::Windowed || _options.autoplay || !_options.input.empty();
    if (!_options.progress.empty())
        _progress.Open(_options.progress);
    else if (!unattended)
        _progress.Open(ProgressKeeper::DefaultFile());
    RestoreProgress();
    return true;
}

void App::RestoreProgress() {
    _progress.Restore();
    if (_options.levelGiven)
        game::PlayerProgress::SetLevelPlaying(_options.level);
}

void App::KeepProgress() {
#ifndef __EMSCRIPTEN__
    const game::LevelManager* level = game::LevelManager::main.Get();
    const double now = _engine.time().realTime;
    const bool between = !level || level->IsBetweenLevels();
    if (!between && now < _progressDue)
        return;
    _progressDue = now + kProgressSaveSeconds;
#endif
    // The page writes to memory; its own store persists the file when it changed.
    _progress.SaveIfChanged();
}

// Checked before any file is opened for writing, so a mistyped folder leaves them alone.
bool App::CheckAssets() const {
    struct stat info {};
    std::string why;
    if (::stat(_options.assets.c_str(), &info) != 0)
        why = std::strerror(errno);
    else if (!S_ISDIR(info.st_mode))
        why = "not a folder";
    if (why.empty())
        return true;
    engine::Log::Error("--assets '" + _options.assets + "': " + why);
    return false;
}

// Before any file is opened for writing: an output that is another file of the run would lose
// or mix up what that file holds.
bool App::CheckOutputs() const {
    const NamedFiles ownFiles = {
        {"the settings file", engine::SettingsStore::ForApp(kAppName).Path().string()},
        {"the settings lock file", engine::SettingsStore::ForApp(kAppName).LockPath().string()},
        {"the analytics file", engine::FileAnalyticsSink::ForApp(kAppName).Path().string()},
        {"the progress file", ProgressKeeper::DefaultFile().string()}};
    std::string error;
    if (CheckOutputPaths(_options, ownFiles, error))
        return true;
    engine::Log::Error(error);
    return false;
}

bool App::OpenDisplay() {
    using Mode = engine::render::Window::Mode;
    if (_options.mode == RunMode::Headless)
        return true;
    // The font is baked on another core while the window and its context open (tens of
    // milliseconds of driver start-up): it needs no GL.
    std::future<FontBake> font = BakeFont();
    std::string error;
    if (_options.mode == RunMode::Windowed) {
        _window = engine::render::Window::Open(Mode::Windowed, _options.width, _options.height,
                                               "nailrush", error);
        // SDL may fall back to a driver that shows nothing; that is no window either.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (_window && driver &&
            (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy")) {
            _window.reset();
            error = std::string("only the ") + driver + " video driver is available";
        }
        if (!_window)
            engine::Log::Warning("no display (" + error + "); running offscreen instead");
    }
    if (!_window)
        _window = engine::render::Window::Open(Mode::Offscreen, _options.width, _options.height,
                                               "nailrush", error);
    if (!_window) {
        engine::Log::Error("cannot draw (" + error + "); running headless");
        return true;
    }
    FontBake baked = font.get();
    _renderer =
        baked.atlas ? engine::render::Renderer::Create(error, std::move(baked.atlas)) : nullptr;
    if (!_renderer) {
        engine::Log::Error("cannot create the renderer: " +
                           (baked.error.empty() ? error : baked.error));
        return false;
    }
    _engine.SetDrawing(true);
    _tuningPanels = std::make_unique<TuningPanels>(_engine, *_window, _options.inspect);
    return true;
}

bool App::OpenObservers() {
    std::string error;
    if (!_options.input.empty()) {
        std::string text;
        app::InputScript script;
        if (!engine::ReadWholeFile(_options.input, text, error, kMaxInputBytes) ||
            !app::ParseInputScript(text, script, error)) {
            engine::Log::Error(_options.input + ": " + error);
            return false;
        }
        if (!TakeRecordedTiming(script))
            return false;
        _recordedDeltas = std::move(script.frameDeltas);
        _scriptActions = script.actions;
        _script.emplace(std::move(script.actions));
        _recordedDigests = std::move(script.digests);
    }
    bool realTime = RunsInRealTime();
    _seed = _options.seed.value_or(
        realTime
            ? static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())
            : 1);
    if (!realTime)
        _clock.emplace(_options.frameDt, _options.frameJitter, _seed);
    if (!_options.record.empty()) {
        std::optional<float> fixedDt;
        if (!realTime)
            fixedDt = _options.frameDt;
        const std::string header =
            app::FormatScriptHeader(_seed, fixedDt, realTime ? 0.0f : _options.frameJitter);
        if (!_recorder.Open(_options.record, header, error)) {
            engine::Log::Error("--record: " + error);
            return false;
        }
    }
    if (!_options.trace.empty()) {
        if (!_traceFile.Create(_options.trace, error)) {
            engine::Log::Error("--trace: " + error);
            return false;
        }
        _trace = std::make_unique<TraceWriter>(_engine, &_traceFile);
        game::EffectTrace::SetOn(_options.traceEffects);
        if (_tuningPanels)
            _tuningPanels->UseTrace(_trace.get());
    }
    if (!_options.stats.empty() && !_stats.Open(_options.stats, error)) {
        engine::Log::Error("--stats: " + error);
        return false;
    }
    if (_options.autoplay) {
        _autoplay = std::make_unique<Autoplay>(_seed);
        _playByPlay = std::make_unique<PlayByPlay>(_engine, stdout);
    }
    if (engine::Haptics::Available())
        _haptics = std::make_unique<HapticsObserver>(_engine);
    return true;
}

// A recording replays with the seed and frame timing it was made with; the same values given
// again on the command line are fine, other ones would silently play another game. A recording
// with a frame delta and no jitter line was made without jitter; one from before recordings
// carried their timing has neither and plays at what the command line says.
bool App::TakeRecordedTiming(const app::InputScript& script) {
    const std::string& file = _options.input;
    std::string error;
    std::optional<float> dt, jitter;
    if (script.frameDt &&
        !CheckFrameDt(*script.frameDt, file + ": '# frame-dt'", dt.emplace(), error)) {
        engine::Log::Error(error);
        return false;
    }
    if (script.frameJitter && !CheckFrameJitter(*script.frameJitter, file + ": '# frame-jitter'",
                                                jitter.emplace(), error)) {
        engine::Log::Error(error);
        return false;
    }
    if (!jitter && dt)
        jitter = 0.0f;
    const auto conflicts = [&](const char* option, auto given, auto recorded) {
        engine::Log::Error(std::string(option) + " " + Number(given) + " conflicts with " + file +
                           ", which was recorded with " + Number(recorded) +
                           "; leave the option out to replay it");
        return true;
    };
    if ((script.seed && _options.seed && *script.seed != *_options.seed &&
         conflicts("--seed", *_options.seed, *script.seed)) ||
        (dt && _options.frameDtGiven && *dt != _options.frameDt &&
         conflicts("--frame-dt", _options.frameDt, *dt)) ||
        (jitter && _options.frameJitterGiven && *jitter != _options.frameJitter &&
         conflicts("--frame-jitter", _options.frameJitter, *jitter)))
        return false;
    _options.seed = script.seed ? script.seed : _options.seed;
    _options.frameDt = dt.value_or(_options.frameDt);
    _options.frameJitter = jitter.value_or(_options.frameJitter);
    if (!CheckFrameTiming(_options.frameDt, _options.frameJitter, error)) {
        engine::Log::Error(file + ": " + error);
        return false;
    }
    return true;
}

// A recording that carries its frames' deltas steps by them, in a window too.
bool App::RunsInRealTime() const {
    return _window && _window->GetMode() == engine::render::Window::Mode::Windowed &&
           !_options.fixedFrameDt && _recordedDeltas.empty();
}

// The recording's deltas while they last, then the run's own clock.
float App::NextDelta() {
    if (_nextDelta < _recordedDeltas.size())
        return _recordedDeltas[_nextDelta++];
    return _clock ? _clock->Next() : _options.frameDt;
}

void App::AddModules() {
    // Only a window has someone listening; unattended runs stay silent (plays are still counted).
    bool listener = _window && _window->GetMode() == engine::render::Window::Mode::Windowed;
    _engine.Add<engine::UiModule>();
    _engine.Add<engine::PhysicsModule>();
    _engine.Add<engine::AudioModule>(_options.assets, listener);
    if (_renderer)
        _engine.Add<engine::RenderModule>(*_window, _renderer.get());
}

bool App::LoadFirstScene() {
    auto named = [this](int level) {
        if (_trace)
            _trace->OnLevel(level);
        if (_playByPlay)
            _playByPlay->OnLevel(level);
    };
    return InstallScenes(_engine, _options.assets, _options.scene, named) &&
           _engine.LoadSceneNow(0);
}

bool App::Frame(float& realDelta) {
    if (_stats.IsOpen())
        _stats.FrameBegins();
    // A real-time frame stands for the time since the last one began, which is when its input
    // happened. Every frame's span is on the run clock, so a replay given the same deltas
    // computes the same spans and touch times to the bit.
    std::string error;
    if (RunsInRealTime())
        realDelta = MeasureRealDelta();
    double runTime = _engine.time().realTime;
    _frameEnd = runTime + realDelta;
    _engine.input().SetFrameSpan(runTime, _frameEnd);
    bool quit = false;
    const std::vector<engine::PointerEvent> events = GatherInput(runTime, quit);
    LogFrame(events, realDelta);
    for (const engine::PointerEvent& e : events) {
        if (!_recorder.Record(runTime, e, _frameEnd, error)) {
            engine::Log::Error("--record: " + error + "; the run stops here");
            _failed = true;
            return false;
        }
        _engine.input().Queue(e);
    }
    if (quit)
        return false;
    // The step the game takes (the tuning panels may pause it or scale its time) is what a
    // real-time recording keeps.
    const float delta = _tuningPanels ? _tuningPanels->FrameDelta(realDelta) : realDelta;
    if (RunsInRealTime() && !_recorder.RecordDelta(delta, error)) {
        engine::Log::Error("--record: " + error + "; the run stops here");
        _failed = true;
        return false;
    }
    _engine.Tick(delta);
    if (ObserversFailed() || !DigestKept())
        return false;
    if (_renderer) {
        DrawReloadErrors();
        if (_tuningPanels)
            _tuningPanels->Draw();
        TakeScreenshots(runTime);
        _window->Present();
    }
    if (!StatsWritten(false))
        return false;
    realDelta = NextDelta();
    return !_reload || !_reload->Poll() || RestartLevel(realDelta);
}

// A trace or an account of the play that cannot be written ends the run: what was asked for
// cannot be had.
bool App::ObserversFailed() {
    if (_trace && _trace->Failed())
        engine::Log::Error("--trace: " + _trace->Error() + "; the run stops here");
    else if (_playByPlay && _playByPlay->Failed())
        engine::Log::Error("--autoplay: " + _playByPlay->Error() + "; the run stops here");
    else
        return false;
    _failed = true;
    return true;
}

// Every kDigestFrames frames the state's digest goes to the trace and the recording, and is
// held against the one the --input recording has for that frame: a replay that has left the
// recorded game stops there, naming the frame, rather than play on as another game.
bool App::DigestKept() {
    const int64_t frame = _engine.time().frame;
    const bool wanted = _trace || _recorder.IsOpen() || _nextDigest < _recordedDigests.size();
    if (frame % kDigestFrames != 0 || !wanted)
        return true;
    const uint64_t digest = StateDigest(_engine);
    if (_trace)
        _trace->OnDigest(digest);
    std::string error;
    if (!_recorder.RecordDigest(frame, digest, error)) {
        engine::Log::Error("--record: " + error + "; the run stops here");
        _failed = true;
        return false;
    }
    while (_nextDigest < _recordedDigests.size() && _recordedDigests[_nextDigest].frame < frame)
        ++_nextDigest;
    if (_nextDigest == _recordedDigests.size() || _recordedDigests[_nextDigest].frame != frame)
        return true;
    const uint64_t recorded = _recordedDigests[_nextDigest++].digest;
    if (recorded == digest)
        return true;
    engine::Log::Error(_options.input + ": the replay left the recorded game at frame " +
                       std::to_string(frame) + ": its state digest is " + FormatDigest(digest) +
                       ", the recording's " + FormatDigest(recorded) +
                       " (other assets, build or options than it was recorded with?)");
    _failed = true;
    return false;
}

// Stats that cannot be written end the run, as a trace does.
bool App::StatsWritten(bool last) {
    if (!_stats.IsOpen() || _failed)
        return true;
    std::string error;
    if (last ? _stats.Finish(_engine, error) : _stats.FrameEnded(_engine, error))
        return true;
    engine::Log::Error("--stats: " + error + "; the run stops here");
    _failed = true;
    return false;
}

std::vector<engine::PointerEvent> App::GatherInput(double runTime, bool& quit) {
    std::vector<engine::PointerEvent> queue = std::move(_pendingInput);
    _pendingInput.clear();
    if (_window) {
        // Before the events: their positions are read on the screen as it is now.
        engine::ScreenFit::Fit(_engine, _window->DrawableSize(), _window->WindowSize());
        engine::render::WindowEvents events = _window->PollEvents();
        quit = events.quitRequested;
        for (const auto& e : events.pointer)
            queue.push_back(FromWindow(e));
    }
    if (_script)
        for (const engine::PointerEvent& e : _script->Due(runTime, _frameEnd))
            queue.push_back(e);
    if (_autoplay)
        _autoplay->BeforeTick(_engine, runTime, queue);
    return queue;
}

void App::TakeScreenshots(double runTime) {
    while (!_pendingShots.empty() && _pendingShots.front().time <= runTime + kTimeSlack) {
        const Screenshot shot = _pendingShots.front();
        _pendingShots.erase(_pendingShots.begin());
        std::filesystem::path parent = std::filesystem::path(shot.path).parent_path();
        std::error_code ignored;
        if (!parent.empty())
            std::filesystem::create_directories(parent, ignored);
        std::string error;
        if (!_engine.Get<engine::RenderModule>().SaveScreenshot(shot.path, error)) {
            engine::Log::Error("screenshot " + shot.path + ": " + error);
            _failed = true;
        }
    }
}

// Real time between frames, for a window a person plays in.
float App::MeasureRealDelta() {
    uint64_t now = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    float dt = _lastCounter
                   ? static_cast<float>(static_cast<double>(now - _lastCounter) / frequency)
                   : _options.frameDt;
    _lastCounter = now;
    return dt;
}

// A real-time run's window events carry when they happened: that is what a hold is measured by,
// whatever the frame rate. They are placed before the end of the frame (the moment its delta
// was measured) by their age in whole milliseconds, which a recording keeps, so a replay places
// them at the same time. Unattended runs leave them untimed.
engine::PointerEvent App::FromWindow(const engine::render::PointerEvent& e) const {
    ScriptedPointer out{0, {KindOf(e.phase), {e.position.x, e.position.y}, std::nullopt}, {}};
    if (RunsInRealTime()) {
        const Uint32 age = SDL_GetTicks() - e.timestamp;  // wraps as SDL's ticks do
        out.msBeforeFrameEnd = static_cast<int>(std::min(age, 1000u));
    }
    return ResolveTiming(out, _frameEnd);
}

}  // namespace app
