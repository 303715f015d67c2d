#pragma once

namespace engine {

// Where the game's play reports go. Reports return nothing and cannot fail from the caller's
// side: a sink that cannot deliver one deals with that itself.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;

    virtual void GameStarted() = 0;
    virtual void GameFinished(float score) = 0;
};

}  // namespace engine
