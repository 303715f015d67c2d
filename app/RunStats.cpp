/*
 * Writes a CSV of run health: object counts, memory and frame times. FrameBegins and FrameEnded
 * bracket each frame and gather its duration; a row goes out when run time reaches _next, and
 * covers the frames since the previous row. Finish writes the frames left over.
 */
#include "app/RunStats.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsModule.h"

namespace app {

namespace {

// Resident memory of this process in kB (0 where /proc does not tell).
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        // Drops the rest of the line, so the next word read is again a key.
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

int LiveObjects(engine::Scene& scene) {
    int n = 0;
    // Destroyed objects still in the scene's list are not counted.
    for (const auto& o : scene.Objects())
        n += o->IsDestroyed() ? 0 : 1;
    return n;
}

}  // namespace

bool RunStats::Open(const std::string& path, std::string& error) {
    return _file.Create(path, error) &&
           _file.Write("run_s,objects,bodies,routines,rss_kb,frame_ms,frame_ms_max\n", error);
}

void RunStats::FrameBegins() {
    _frameStart = std::chrono::steady_clock::now();
}

bool RunStats::FrameEnded(engine::Engine& engine, std::string& error) {
    const std::chrono::duration<double, std::milli> took =
        std::chrono::steady_clock::now() - _frameStart;
    _sumMs += took.count();
    _maxMs = std::max(_maxMs, took.count());
    ++_frames;
    // The first frame gets its row whatever the clock says.
    if (!_first && engine.time().realTime < _next)
        return true;
    _first = false;
    return WriteLine(engine, error);
}

bool RunStats::Finish(engine::Engine& engine, std::string& error) {
    // With no frames since the last row there is nothing to add, which counts as success.
    return _frames == 0 || WriteLine(engine, error);
}

bool RunStats::WriteLine(engine::Engine& engine, std::string& error) {
    const double now = engine.time().realTime;
    engine::PhysicsModule* physics = engine.Find<engine::PhysicsModule>();
    char line[160];
    std::snprintf(line, sizeof line, "%.2f,%d,%zu,%zu,%ld,%.4f,%.4f\n", now,
                  LiveObjects(engine.scene()), physics ? physics->ObjectCount() : size_t{0},
                  engine.routines().Count(), ResidentKb(), _frames ? _sumMs / _frames : 0.0,
                  _maxMs);
    _sumMs = _maxMs = 0;
    _frames = 0;
    // Skips past marks a long frame overran: with _next 10, a step of 5 and now 21, it ends at 25,
    // giving one row, not three.
    while (_next <= now)
        _next += kEvery;
    return _file.Write(line, error);
}

}  // namespace app
