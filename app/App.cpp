#include "app/App.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string_view>

#include "app/SceneSetup.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/storage/FileIo.h"

namespace app {

namespace {

constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
// A run that draws nothing to a screen has to end by itself.
constexpr double kDefaultUnattendedSeconds = 30;
constexpr double kTimeSlack = 1e-9;

engine::PointerEvent FromWindow(const engine::render::PointerEvent& e) {
    using Phase = engine::render::PointerPhase;
    engine::PointerEvent out;
    out.kind = e.phase == Phase::Down ? engine::PointerEvent::Kind::Down
               : e.phase == Phase::Up ? engine::PointerEvent::Kind::Up
                                      : engine::PointerEvent::Kind::Move;
    out.position = {e.position.x, e.position.y};
    return out;
}

}  // namespace

App::App(AppOptions options) : _options(std::move(options)) {
    _pendingShots = _options.screenshots;
    std::stable_sort(_pendingShots.begin(), _pendingShots.end(),
                     [](const Screenshot& a, const Screenshot& b) { return a.time < b.time; });
    SetAutoplayRequested(_options.autoplay);
}

App::~App() {
    // The scene goes first, while the modules its objects use are still there.
    _engine.ResetScene("Empty", -1);
    for (engine::EngineModule* m : std::vector(_engine.Modules()))
        _engine.RemoveModule(m);
    _playByPlay.reset();
    _trace.reset();
    if (_traceFile)
        std::fclose(_traceFile);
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
    _realDelta = _options.frameDt;
    return true;
}

bool App::Step() {
    return _engine.time().realTime + kTimeSlack < _timeLimit && Frame(_realDelta);
}

int App::Finish() {
    for (const Screenshot& shot : _pendingShots)
        engine::Log::Warning("screenshot at " + std::to_string(shot.time) + " s not taken: " +
                             (_renderer ? "the run ended first" : "this run does not draw"));
    _pendingShots.clear();
    return _failed ? 1 : 0;
}

bool App::Setup() {
    if (!OpenDisplay() || !OpenObservers())
        return false;
    _engine.random().Seed(_seed);
    AddModules();
    return LoadFirstScene();
}

bool App::OpenDisplay() {
    using Mode = engine::render::Window::Mode;
    if (_options.mode == RunMode::Headless)
        return true;
    std::string error;
    if (_options.mode == RunMode::Windowed) {
        _window = engine::render::Window::Open(Mode::Windowed, kWindowWidth, kWindowHeight,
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
        _window = engine::render::Window::Open(Mode::Offscreen, kWindowWidth, kWindowHeight,
                                               "nailrush", error);
    if (!_window) {
        engine::Log::Error("cannot draw (" + error + "); running headless");
        return true;
    }
    _renderer = engine::render::Renderer::Create(error);
    if (!_renderer) {
        engine::Log::Error("cannot create the renderer: " + error);
        return false;
    }
    _render = std::make_unique<engine::RenderModule>(*_window, *_renderer);
    _engine.SetDrawing(true);
    return true;
}

bool App::OpenObservers() {
    std::string error;
    if (!_options.input.empty()) {
        std::string text;
        engine::InputScript script;
        if (!engine::ReadWholeFile(_options.input, text, error) ||
            !engine::ParseInputScript(text, script, error)) {
            engine::Log::Error(_options.input + ": " + error);
            return false;
        }
        if (!_options.seed && script.seed)
            _options.seed = script.seed;
        _script.emplace(std::move(script.actions));
    }
    bool realTime = _window && _window->GetMode() == engine::render::Window::Mode::Windowed;
    _seed = _options.seed.value_or(
        realTime
            ? static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())
            : 1);
    if (!_options.record.empty() && !_recorder.Open(_options.record, _seed, error)) {
        engine::Log::Error(error);
        return false;
    }
    if (!_options.trace.empty()) {
        _traceFile = std::fopen(_options.trace.c_str(), "w");
        if (!_traceFile) {
            engine::Log::Error("cannot write the trace " + _options.trace);
            return false;
        }
        _trace = std::make_unique<TraceWriter>(_engine, _traceFile);
    }
    if (_options.autoplay) {
        _autoplay = std::make_unique<Autoplay>(_seed);
        _playByPlay = std::make_unique<PlayByPlay>(_engine, stdout);
    }
    return true;
}

void App::AddModules() {
    // Only a window has someone listening; unattended runs stay silent (plays are still counted).
    bool listener = _window && _window->GetMode() == engine::render::Window::Mode::Windowed;
    _audio = std::make_unique<engine::AudioModule>(_options.assets, listener);
    _physics = std::make_unique<engine::PhysicsModule>();
    _engine.AddModule(&_ui);
    if (_physics)
        _engine.AddModule(_physics.get());
    _engine.AddModule(_audio.get());
    if (_render)
        _engine.AddModule(_render.get());
}

bool App::LoadFirstScene() {
    InstallScenes(_engine, _options.assets, _options.scene);
    std::string path = _options.assets + "/" + _engine.SceneList().front().path;
    if (_options.scene.empty() && !std::filesystem::exists(path)) {
        engine::Log::Warning("no level at " + path + " yet; running an empty scene");
        _engine.ResetScene("Level", 0);
        return true;
    }
    return _engine.LoadSceneNow(0);
}

bool App::Frame(float& realDelta) {
    double runTime = _engine.time().realTime;
    bool quit = false;
    for (const engine::PointerEvent& e : GatherInput(runTime, quit)) {
        _recorder.Record(runTime, e);
        _engine.input().Queue(e);
    }
    if (quit)
        return false;
    _engine.Tick(realDelta);
    if (_renderer) {
        TakeScreenshots(runTime);
        _window->Present();
    }
    if (_window && _window->GetMode() == engine::render::Window::Mode::Windowed &&
        !_options.fixedFrameDt)
        realDelta = MeasureRealDelta();
    return true;
}

std::vector<engine::PointerEvent> App::GatherInput(double runTime, bool& quit) {
    std::vector<engine::PointerEvent> queue;
    if (_window) {
        engine::render::WindowEvents events = _window->PollEvents();
        quit = events.quitRequested;
        for (const auto& e : events.pointer)
            queue.push_back(FromWindow(e));
    }
    if (_script)
        for (const engine::PointerEvent& e : _script->Due(runTime))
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
        if (!_render->SaveScreenshot(shot.path, error)) {
            engine::Log::Error("screenshot " + shot.path + ": " + error);
            _failed = true;
        }
    }
}

// Real time between frames, for a window a person plays in.
float App::MeasureRealDelta() {
    uint64_t now = SDL_GetPerformanceCounter();
    float dt = _lastCounter ? static_cast<float>(now - _lastCounter) /
                                  static_cast<float>(SDL_GetPerformanceFrequency())
                            : _options.frameDt;
    _lastCounter = now;
    return dt;
}

}  // namespace app
