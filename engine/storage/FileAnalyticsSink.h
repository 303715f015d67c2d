#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string_view>

#include "engine/storage/AnalyticsSink.h"

namespace engine {

// Appends one JSON line per report to a local file, e.g.
//   {"event":"game_started","time":"2024-05-01T09:30:00.125Z"}
//   {"event":"game_finished","score":50,"time":"2024-05-01T09:31:12.500Z"}
// It never touches the network: whatever ships the reports somewhere reads this file.
// A report that cannot be written is dropped with one warning (again only after a success).
class FileAnalyticsSink : public AnalyticsSink {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    static constexpr std::string_view kFileName = "analytics.jsonl";

    // The sink of an application in its per-user data folder (see UserDirs.h).
    static FileAnalyticsSink ForApp(std::string_view app);

    // The clock is there so tests can pin the time stamps; it defaults to the system clock.
    explicit FileAnalyticsSink(std::filesystem::path file, Clock clock = {});

    void GameStarted() override;
    void GameFinished(float score) override;

    const std::filesystem::path& Path() const { return _file; }

private:
    void Append(std::string_view line);

    std::filesystem::path _file;
    Clock _clock;
    bool _writeFailing = false;
};

}  // namespace engine
