#include "game/level/AnalyticsApi.h"

#include <string>

#include "engine/storage/FileAnalyticsSink.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelProgress.h"

using namespace engine;

namespace game {

void AnalyticsApi::Start() {
    Sink().GameStarted();
    if (LevelManager* manager = LevelManager::main.Get())
        manager->OnLevelEnd.Add(this, &AnalyticsApi::OnLevelEnd);
}

void AnalyticsApi::SetSink(std::shared_ptr<AnalyticsSink> sink) {
    _sink = std::move(sink);
}

// Made on first use, so the folder it writes to is read after the app (or a test) has set
// its environment up.
AnalyticsSink& AnalyticsApi::Sink() {
    if (!_sink)
        _sink = std::make_shared<FileAnalyticsSink>(FileAnalyticsSink::ForApp("nailrush"));
    return *_sink;
}

// The score reported is the coin total since the process started, not the level's score.
void AnalyticsApi::OnLevelEnd() {
    int coins = LevelProgress::Coins();
    Log::Info(std::to_string(coins));
    Sink().GameFinished(static_cast<float>(coins));
}

}  // namespace game
