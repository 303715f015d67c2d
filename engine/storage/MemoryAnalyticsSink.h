#pragma once

#include <optional>
#include <vector>

#include "engine/storage/AnalyticsSink.h"

namespace engine {

// Keeps the reports in memory, in order, so tests can check what the game reported.
class MemoryAnalyticsSink : public AnalyticsSink {
public:
    enum class Event { GameStarted, GameFinished };
    struct Report {
        Event event;
        std::optional<float> score;  // set for GameFinished only
    };

    void GameStarted() override { _reports.push_back({Event::GameStarted, std::nullopt}); }
    void GameFinished(float score) override { _reports.push_back({Event::GameFinished, score}); }

    const std::vector<Report>& Reports() const { return _reports; }
    void Clear() { _reports.clear(); }

private:
    std::vector<Report> _reports;
};

}  // namespace engine
