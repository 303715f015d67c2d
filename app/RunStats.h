#pragma once
// Writes how heavy a long run is (--stats): one CSV line per minute of run time, with what the
// scene holds and what a frame costs, so a level left running can be seen to stay flat.
//
//     run_s,objects,bodies,routines,rss_kb,frame_ms,frame_ms_max
//
// objects: live scene objects; bodies: objects in the physics world; routines: routines
// waiting to resume; rss_kb: resident memory of the process; frame_ms and frame_ms_max: the
// mean and the longest wall-clock time of a frame (its tick and its drawing) since the line
// before. The first line is written after the first frame, the last when the run ends.
#include <chrono>
#include <string>

#include "engine/core/Engine.h"
#include "engine/storage/LineFile.h"

namespace app {

class RunStats {
public:
    static constexpr double kEvery = 60;  // seconds of run time between lines

    // False with the reason when the file cannot be written.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return _file.IsOpen(); }
    void FrameBegins();
    // After each frame; false with the reason when a line cannot be written.
    bool FrameEnded(engine::Engine& engine, std::string& error);
    // The run's last line; false with the reason when it cannot be written.
    bool Finish(engine::Engine& engine, std::string& error);

private:
    bool WriteLine(engine::Engine& engine, std::string& error);

    engine::LineFile _file;
    std::chrono::steady_clock::time_point _frameStart;
    double _sumMs = 0;
    double _maxMs = 0;
    int _frames = 0;
    double _next = 0;  // run time of the next line
    bool _first = true;
};

}  // namespace app
