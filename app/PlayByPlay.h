#pragma once
// A short account of an unattended run on stdout: each change of phase with the score and the
// coin total at that moment, the strikes of part one, and how the level ended. While it lives
// it is the active event trace; it hands every event on to the trace that was active before.
#include <cstdio>
#include <string>
#include <vector>

#include "game/core/EventTrace.h"

namespace engine {
class Engine;
}

namespace app {

class PlayByPlay : public game::EventTrace {
public:
    PlayByPlay(engine::Engine& engine, std::FILE* out);
    ~PlayByPlay() override;
    PlayByPlay(const PlayByPlay&) = delete;
    PlayByPlay& operator=(const PlayByPlay&) = delete;

    void OnEvent(const char* owner, const char* name,
                 const std::vector<std::string>& args) override;
    // A load of level `number` begins.
    void OnLevel(int number) { Say("level " + std::to_string(number)); }

    // A line that could not be written (standard output on a full disk, a closed pipe): the
    // account is no longer whole, and Error() says why.
    bool Failed() const { return !_error.empty(); }
    const std::string& Error() const { return _error; }

private:
    void Say(const std::string& what);
    static std::string Percent(const std::vector<std::string>& args);
    std::string Numbers() const;

    engine::Engine& _engine;
    std::FILE* _out;
    game::EventTrace* _next = nullptr;
    int _good = 0;
    int _failed = 0;
    int _missed = 0;
    int _pigCoins = 0;
    std::string _error;
};

}  // namespace app
