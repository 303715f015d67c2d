// nailrush in the browser. The page turns its URL query into these arguments (web/shell.js) and
// the browser drives the frames: one Step per animation frame. The user's configuration folder
// lives on IndexedDB, so the settings and the coin total outlive a reload of the page.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <memory>

#include "app/App.h"
#include "app/AppOptions.h"
#include "app/ProgressKeeper.h"
#include "engine/core/Log.h"
#include "engine/platform/ScreenFit.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/storage/UserDirs.h"
#include "game/level/AnalyticsApi.h"
#include "game/level/LevelManager.h"

#ifndef NAILRUSH_ASSETS
#define NAILRUSH_ASSETS "/assets"
#endif

namespace {

struct Page {
    bool firstFrameShown = false;
    int betweenLevels = -1;  // as last told to the page; -1 before the first frame
    bool levelPlaying = false;
    bool looping = false;  // the browser's main loop is set and not cancelled
    std::unique_ptr<app::App> app;
    std::unique_ptr<engine::web::PersistentFolder> storage;
};

Page& ThePage() {
    static Page page;
    return page;
}

void Stop(int code) {
    ThePage().looping = false;
    emscripten_cancel_main_loop();
    std::fflush(nullptr);
    EM_ASM(
        {
            if (Module.onGameStopped)
                Module.onGameStopped($0);
        },
        code);
}

// The page offers a new version only between levels: before the first tap and on the panels.
void TellBetweenLevels(Page& page) {
    const game::LevelManager* manager = game::LevelManager::main.Get();
    const int between = !manager || manager->IsBetweenLevels() ? 1 : 0;
    if (between == page.betweenLevels)
        return;
    page.betweenLevels = between;
    EM_ASM(
        {
            if (Module.onBetweenLevels)
                Module.onBetweenLevels($0);
        },
        between);
}

// The page holds a screen wake lock while a level is being played, none on the panels.
void TellLevelPlaying(Page& page) {
    const game::LevelManager* level = game::LevelManager::main.Get();
    const bool playing = level && level->IsLevelStarted() && level->IsLevelPlaying();
    if (playing == page.levelPlaying)
        return;
    page.levelPlaying = playing;
    EM_ASM(
        {
            if (Module.onLevelPlaying)
                Module.onLevelPlaying(!!$0);
        },
        playing);
}

// One step of the game into `more`; false when it threw, the run then stopped with the reason.
bool StepOrStop(Page& page, bool& more) {
    try {
        more = page.app->Step();
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("nailrush: ") + e.what());
        Stop(1);
        return false;
    }
}

void Frame() {
    Page& page = ThePage();
    bool more = false;
    if (!StepOrStop(page, more))
        return;
    TellLevelPlaying(page);
    page.storage->PersistIfChanged();
    TellBetweenLevels(page);
    if (!page.firstFrameShown) {
        page.firstFrameShown = true;
        EM_ASM({
            if (Module.onFirstFrame)
                Module.onFirstFrame();
        });
    }
    // The trace goes to the console line by line, not when a buffer fills.
    std::fflush(nullptr);
    if (!more)
        Stop(page.app->Finish());
}

// Logic only, as fast as the browser runs it, timed from the page: the frame cost without
// drawing, for comparing with a native headless run.
void RunHeadless() {
    Page& page = ThePage();
    int frames = 0;
    double start = emscripten_get_now();
    for (bool more = true; more; frames += more ? 1 : 0)
        if (!StepOrStop(page, more))
            return;
    double ms = emscripten_get_now() - start;
    std::fflush(nullptr);
    EM_ASM(
        {
            if (Module.onHeadlessDone)
                Module.onHeadlessDone($0, $1);
        },
        frames, ms);
    Stop(page.app->Finish());
}

// Logic only at the display's pace, each frame's step timed: what the level's logic costs a
// player, who plays it in real time while the browser optimises the code that runs hot. Each
// frame's milliseconds go to the page (Module.onPacedFrame), outside the timed step.
struct PacedRun {
    int frames = 0;
    double ms = 0;
};

PacedRun& ThePacedRun() {
    static PacedRun run;
    return run;
}

void PacedFrame() {
    Page& page = ThePage();
    PacedRun& run = ThePacedRun();
    bool more = false;
    double start = emscripten_get_now();
    if (!StepOrStop(page, more))
        return;
    double ms = emscripten_get_now() - start;
    if (more) {
        ++run.frames;
        run.ms += ms;
        EM_ASM(
            {
                if (Module.onPacedFrame)
                    Module.onPacedFrame($0);
            },
            ms);
        return;
    }
    std::fflush(nullptr);
    EM_ASM(
        {
            if (Module.onHeadlessDone)
                Module.onHeadlessDone($0, $1);
        },
        run.frames, run.ms);
    Stop(page.app->Finish());
}

void SetPaused(app::App::PauseReason why, bool paused) {
    Page& page = ThePage();
    if (!page.app)
        return;
    if (paused)
        page.app->Pause(why);
    else
        page.app->Resume(why);
    std::fflush(nullptr);
}

}  // namespace

// Called by the page (web/shell.js).
extern "C" {

// Another tab's stored files were merged into this tab's copy.
EMSCRIPTEN_KEEPALIVE void NailrushStoresMerged() {
    if (app::App* app = ThePage().app.get())
        app->ReloadProgress();
}

// The page's safe-area insets in CSS pixels (env(safe-area-inset-*)), at start and after
// every change of the window.
EMSCRIPTEN_KEEPALIVE void NailrushSetSafeArea(float top, float right, float bottom, float left) {
    engine::ScreenFit::SetSafeInsets({top, right, bottom, left});
}

// A hidden page runs no frames at all, not even ones that would only wait.
EMSCRIPTEN_KEEPALIVE void NailrushSetPageHidden(int hidden) {
    SetPaused(app::App::PauseReason::Hidden, hidden != 0);
    // Only a loop that runs can be paused and resumed (not before main set it, not after a stop).
    if (!ThePage().looping)
        return;
    if (hidden)
        emscripten_pause_main_loop();
    else
        emscripten_resume_main_loop();
}

// While the drawing context is lost the frames go on, drawing nothing and discarding touches.
EMSCRIPTEN_KEEPALIVE void NailrushSetGraphicsLost(int lost) {
    SetPaused(app::App::PauseReason::GraphicsLost, lost != 0);
}

// A phone held sideways is covered by the request to turn it upright: the game waits under it,
// with its frames going on (drawing nothing) so the page's resizes reach it.
EMSCRIPTEN_KEEPALIVE void NailrushSetSideways(int sideways) {
    SetPaused(app::App::PauseReason::Sideways, sideways != 0);
}

EMSCRIPTEN_KEEPALIVE void NailrushCancelPointer() {
    engine::web::CancelPointer();
}
}

int main(int argc, char** argv) {
    app::AppOptions options;
    options.assets = NAILRUSH_ASSETS;
    std::string error;
    if (!app::ParseAppOptions(argc, argv, options, error)) {
        // The options come from the page's address: the page says what was wrong with it.
        engine::Log::Error("the page's address: " + error);
        Stop(2);
        return 2;
    }
    // A page asked for a frame delta wants the same frames as a headless run, not real time.
    options.fixedFrameDt = options.frameDtGiven;

    bool headless = options.mode == app::RunMode::Headless;
    engine::web::InstallHaptics();
    engine::web::InstallSystemPreferences();
    game::AnalyticsApi::SetSink(engine::web::MakeConsoleAnalyticsSink());
    Page& page = ThePage();
    std::filesystem::path config = engine::UserConfigDir("nailrush");
    page.storage = std::make_unique<engine::web::PersistentFolder>(config);
    // The page's storage is the player's, whatever the page was asked to run: its tests read
    // what one visit kept in the next.
    options.progress = (config / app::ProgressKeeper::kFileName).string();
    try {
        page.app = std::make_unique<app::App>(std::move(options));
        if (!page.app->Start()) {
            Stop(1);
            return 1;
        }
        // Elsewhere a run without a display goes on headless; a page that cannot draw is a
        // blank screen, so it stops and says why.
        if (!headless && !page.app->Draws()) {
            engine::Log::Error("this browser cannot draw the game (no WebGL 2 context)");
            Stop(1);
            return 1;
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("nailrush: ") + e.what());
        Stop(1);
        return 1;
    }
    if (headless && EM_ASM_INT({ return Module.pacedFrames ? 1 : 0; })) {
        emscripten_set_main_loop(PacedFrame, 0, false);
        page.looping = true;
        return 0;
    }
    if (headless) {
        RunHeadless();
        return 0;
    }
    // The page may have been sideways from the start, before there was a game to pause.
    if (EM_ASM_INT({ return Module.isSideways && Module.isSideways() ? 1 : 0; }))
        SetPaused(app::App::PauseReason::Sideways, true);
    engine::web::InstallInputTiming();
    emscripten_set_main_loop(Frame, 0, false);
    page.looping = true;
    // Tests replaying at a fixed delta need not wait for the display between frames.
    if (EM_ASM_INT({ return Module.fastFrames ? 1 : 0; }))
        emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 1);
    return 0;
}
