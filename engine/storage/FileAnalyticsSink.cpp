/*
 * Turns play reports into JSON lines and appends them to a file. Each report takes its time from
 * the clock, builds one object and goes through Append, which remembers whether the last write
 * failed so that a lasting fault does not flood the log.
 */
#include "engine/storage/FileAnalyticsSink.h"
#include "engine/core/Log.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/storage/FileIo.h"
#include "engine/storage/UserDirs.h"

namespace engine {
namespace {

// ISO-8601 in UTC with milliseconds, so two reports in the same second still sort.
std::string IsoUtc(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    // Floor rounds toward the past, so the fraction stays within 0 to 999 even before 1970: -0.25
    // s becomes second -1 plus 750 ms.
    const auto wholeSeconds = floor<seconds>(when);
    const long fraction =
        static_cast<long>(duration_cast<milliseconds>(when - wholeSeconds).count());
    const std::time_t seconds = system_clock::to_time_t(wholeSeconds);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, fraction);
    return text;
}

// Whole scores read as integers and others by their shortest float spelling (0.1, not
// 0.100000001490116), so the file stays easy to read.
nlohmann::json ScoreValue(float score) {
    // The size limit keeps the cast well inside the 64-bit range; larger whole scores take the
    // text route below.
    if (std::isfinite(score) && std::trunc(score) == score && std::fabs(score) < 1e15f) {
        return static_cast<std::int64_t>(score);
    }
    if (!std::isfinite(score)) {
        return nullptr;  // JSON has no NaN or infinity
    }
    char text[32];
    // Widening the float directly would carry its rounding error into the double, so it goes
    // through text: 2.7f becomes "2.7", then the double nearest 2.7.
    const auto end = std::to_chars(text, text + sizeof text, score).ptr;
    double shortest = 0.0;
    std::from_chars(text, end, shortest);
    return shortest;
}

}  // namespace

FileAnalyticsSink FileAnalyticsSink::ForApp(std::string_view app) {
    return FileAnalyticsSink(UserDataDir(app) / kFileName);
}

FileAnalyticsSink::FileAnalyticsSink(std::filesystem::path file, Clock clock)
    : _file(std::move(file)), _clock(std::move(clock)) {
    // Calling an empty std::function throws, so a missing clock is replaced before any report can
    // ask for the time.
    if (!_clock) {
        _clock = [] { return std::chrono::system_clock::now(); };
    }
}

void FileAnalyticsSink::GameStarted() {
    const nlohmann::json line = {{"event", "game_started"}, {"time", IsoUtc(_clock())}};
    Append(line.dump() + "\n");
}

void FileAnalyticsSink::GameFinished(float score) {
    const nlohmann::json line = {
        {"event", "game_finished"}, {"score", ScoreValue(score)}, {"time", IsoUtc(_clock())}};
    Append(line.dump() + "\n");
}

void FileAnalyticsSink::Append(std::string_view line) {
    std::string error;
    if (AppendToFile(_file, line, error)) {
        _writeFailing = false;
        return;
    }
    // Only the step from working to failing warns: fail, fail, success, fail logs two warnings.
    if (!_writeFailing) {
        engine::Log::Warning("analytics: " + error + "; report dropped");
    }
    _writeFailing = true;
}

}  // namespace engine
