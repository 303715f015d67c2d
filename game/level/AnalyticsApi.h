#pragma once
// Tells the publisher's analytics when a game starts (each load of the level scene) and when
// it ends (each level end, with the coin total as the score). Where the reports go is a sink
// the app or a test can swap; by default they are appended to a local file and nothing goes
// over the network.
#include <memory>

#include "engine/core/Core.h"
#include "engine/storage/AnalyticsSink.h"

namespace game {

class AnalyticsApi : public engine::Component {
    ENGINE_COMPONENT(AnalyticsApi)
public:
    void Start() override;

    // The sink every report goes to; null goes back to the default file sink.
    static void SetSink(std::shared_ptr<engine::AnalyticsSink> sink);
    static engine::AnalyticsSink& Sink();

private:
    void OnLevelEnd();

    static inline std::shared_ptr<engine::AnalyticsSink> _sink;
};

}  // namespace game
