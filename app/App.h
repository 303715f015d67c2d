#pragma once
// One run of the game: the engine with its modules, the window (or none), and the run's
// observers (scripted input, recording, trace, screenshots, the built-in player).
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "app/AppOptions.h"
#include "app/AssetReload.h"
#include "app/Autoplay.h"
#include "app/FrameClock.h"
#include "app/HapticsObserver.h"
#include "app/InputRecorder.h"
#include "app/InputScript.h"
#include "app/PlayByPlay.h"
#include "app/ProgressKeeper.h"
#include "app/RunStats.h"
#include "app/TraceWriter.h"
#include "app/TuningPanels.h"
#include "engine/core/Engine.h"
#include "engine/platform/AudioModule.h"
#include "engine/platform/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/storage/LineFile.h"
#include "engine/ui/UiModule.h"

namespace app {

class App {
public:
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The process exit code: 0 for a run that went as asked.
    int Run();

    // For a host that owns the frame loop (the browser's): Start once, then Step once per frame
    // until it returns false, then Finish for the exit code.
    bool Start();
    bool Step();
    int Finish();
    // Whether this run draws (after Start): a run asked to draw that found no display does not.
    bool Draws() const { return _renderer != nullptr; }

    // For a host whose page can be hidden, lose its drawing context or be held sideways (and
    // cover the game with a request to turn the phone upright). While any reason holds,
    // no game time passes, nothing is drawn and no input counts; the press held when it began is
    // cancelled (no blow), and the first frame after it is an ordinary one, not the time away.
    // Each start and end leaves a log line (and so a trace line).
    enum class PauseReason { Hidden = 1, GraphicsLost = 2, Sideways = 4 };
    void Pause(PauseReason why);
    void Resume(PauseReason why);
    bool Paused() const { return _pausedFor != 0; }

    // The page merged another tab's stored progress into this run's file.
    void ReloadProgress() { _progress.Reload(); }

private:
    bool Setup();
    bool CheckAssets() const;
    bool CheckOutputs() const;
    bool OpenDisplay();
    bool OpenObservers();
    bool TakeRecordedTiming(const app::InputScript& script);
    bool RunsInRealTime() const;
    float NextDelta();
    bool ObserversFailed();
    bool StatsWritten(bool last);
    bool DigestKept();
    bool OpenProgress();
    // The progress a run starts from: none, or its file's; the level --level asked for.
    void RestoreProgress();
    void KeepProgress();
    bool LoadFirstScene();
    void AddModules();
    bool Frame(float& realDelta);
    std::vector<engine::PointerEvent> GatherInput(double runTime, bool& quit);
    void TakeScreenshots(double runTime);
    float MeasureRealDelta();
    engine::PointerEvent FromWindow(const engine::render::PointerEvent& e) const;
    void DropGraphics();
    bool RebuildGraphics();
    void DiscardWindowInput();
    // Hot reload (AppRestart.cpp).
    bool OpenWatch();
    void LogFrame(const std::vector<engine::PointerEvent>& events, float realDelta);
    void DrawReloadErrors();
    bool RestartLevel(float& realDelta);
    void ReplayFrames(float& realDelta);

    AppOptions _options;
    std::unique_ptr<engine::render::Window> _window;
    std::unique_ptr<engine::render::Renderer> _renderer;  // after the window: freed first
    // After the window and renderer: the engine's modules (drawing among them) go first.
    engine::Engine _engine;
    engine::LineFile _traceFile;
    std::unique_ptr<TraceWriter> _trace;
    RunStats _stats;
    std::optional<app::InputScriptPlayer> _script;
    std::vector<RecordedDigest> _recordedDigests;  // of the --input recording, frames rising
    size_t _nextDigest = 0;
    InputRecorder _recorder;
    std::unique_ptr<Autoplay> _autoplay;
    std::unique_ptr<PlayByPlay> _playByPlay;    // after the trace: hands events on to it
    std::unique_ptr<HapticsObserver> _haptics;  // last: hands events on to both
    std::vector<Screenshot> _pendingShots;
    ProgressKeeper _progress;
    [[maybe_unused]] double _progressDue = 0;  // run time of the next write during play
    std::optional<FrameClock> _clock;          // unattended runs: the fixed frame deltas
    uint64_t _seed = 1;
    uint64_t _lastCounter = 0;
    // This frame's end on the run clock (its start plus its delta), the clock of touch times.
    double _frameEnd = 0;
    std::vector<float> _recordedDeltas;  // of the --input recording, one a frame
    size_t _nextDelta = 0;
    std::vector<engine::PointerEvent> _pendingInput;  // for the next frame, from outside it
    int _pausedFor = 0;                               // PauseReason bits
    double _timeLimit = 0;
    float _realDelta = 0;
    bool _failed = false;
    // --watch: the watcher, the script as given (a restart plays it again), and with
    // --watch=replay every frame's input and timing since the level started.
    struct LoggedFrame {
        double spanStart = 0, spanEnd = 0;
        float delta = 0;
        std::vector<engine::PointerEvent> events;
    };
    std::unique_ptr<AssetReload> _reload;
    std::vector<ScriptedPointer> _scriptActions;
    std::vector<LoggedFrame> _frameLog;
    // After the window, the engine and the trace: goes before them.
    std::unique_ptr<TuningPanels> _tuningPanels;
};

}  // namespace app
