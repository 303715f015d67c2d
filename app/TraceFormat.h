#pragma once
// Lines of a run's trace: one JSON object each, for a raised event or a log line.
//   {"frame":12,"time":0.2,"real":0.2,"kind":"event","owner":"O","name":"N","args":[0.5]}
//   {"frame":12,"time":0.2,"real":0.2,"kind":"log","level":"info","text":"LevelEnd"}
//   {"frame":60,"time":1,"real":1,"kind":"digest","hash":"0123456789abcdef"}  (StateDigest.h)
//   {"frame":0,"time":0,"real":0,"kind":"level","number":3}
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace app {

struct TraceStamp {
    int64_t frame = 0;
    double time = 0;  // scaled seconds since start-up
    double real = 0;  // real seconds since start-up
};

// args are JSON values already.
std::string TraceEventLine(const TraceStamp& at, const std::string& owner, const std::string& name,
                           const std::vector<std::string>& args);
std::string TraceLogLine(const TraceStamp& at, engine::LogLevel level, const std::string& text);
// hash: FormatDigest's text.
std::string TraceDigestLine(const TraceStamp& at, const std::string& hash);
// The level a load is about to build:  {...,"kind":"level","number":3}
std::string TraceLevelLine(const TraceStamp& at, int number);

}  // namespace app
