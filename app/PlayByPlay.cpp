/*
 * Turns game events, matched by name, into time-stamped lines of text. Strike, miss and coin
 * events only add to counters, which a later phase event puts into its message; the other names
 * matched print at once. Lines go out through Say, which adds the run time, score and coins and
 * writes nothing more once a write has failed.
 */
#include "app/PlayByPlay.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/core/Engine.h"
#include "game/level/LevelProgress.h"

namespace app {

PlayByPlay::PlayByPlay(engine::Engine& engine, std::FILE* out) : _engine(engine), _out(out) {
    _next = game::EventTrace::Active();
    game::EventTrace::SetActive(this);
}

// Steps out only while still the active trace, so one installed later is not displaced.
PlayByPlay::~PlayByPlay() {
    if (game::EventTrace::Active() == this)
        game::EventTrace::SetActive(_next);
}

void PlayByPlay::OnEvent(const char* owner, const char* name,
                         const std::vector<std::string>& args) {
    // Forwarded before any matching, so the earlier trace also gets events ignored here, and still
    // gets them after output has failed.
    if (_next)
        _next->OnEvent(owner, name, args);
    const std::string_view n = name;
    if (n == "OnHammerHitObjectSucessEvent")
        ++_good;
    else if (n == "OnHammerHitObjectFailEvent")
        ++_failed;
    else if (n == "OnHammerMissedHitEvent")
        ++_missed;
    else if (n == "OnCoinCollectedEvent")
        ++_pigCoins;
    else if (n == "OnGameStartedEvent")
        Say("first tap: part one starts");
    else if (n == "OnFirstPartEndedEvent") {
        Say("time is up: part one ends after " + std::to_string(_good) + " good, " +
            std::to_string(_failed) + " failed strikes and " + std::to_string(_missed) + " misses");
        // Cleared only after the message is built, so the next part one counts from zero.
        _good = _failed = _missed = 0;
    } else if (n == "OnBouncedEvent")
        Say("spring bounce, " + Percent(args) + " of the bounces used");
    else if (n == "OnSecondPartEndedEvent")
        Say("last bounce: part three, the score goes into the piggy bank");
    else if (n == "OnLastCoinFinished")
        Say(std::to_string(_pigCoins) + " coins in the piggy bank, launcher armed");
    else if (n == "OnFinalHitEvent")
        Say("final blow: coins launched");
    else if (n == "OnLevelEnd")
        Say("level complete");
    else if (n == "OnLevelLoose")
        Say("level lost: the score cannot pay the spring");
}

// The bounce fraction arrives as JSON text; shown as a whole percent.
std::string PlayByPlay::Percent(const std::vector<std::string>& args) {
    if (args.empty())
        return "?";
    char buf[16];
    // "0.25" gives "25%"; text that is no number reads as 0 and gives "0%".
    std::snprintf(buf, sizeof buf, "%.0f%%", std::strtod(args[0].c_str(), nullptr) * 100.0);
    return buf;
}

void PlayByPlay::Say(const std::string& what) {
    // A null _out silences the account without counting as a failure.
    if (!_out || Failed())
        return;
    const bool written = std::fprintf(_out, "[%6.2f s] %s (%s)\n", _engine.time().realTime,
                                      what.c_str(), Numbers().c_str()) >= 0;
    // Flushing each line brings out errors that buffering would hide until later.
    if (std::fflush(_out) != 0 || !written || std::ferror(_out))
        _error = std::string("cannot write to standard output: ") + std::strerror(errno);
}

std::string PlayByPlay::Numbers() const {
    int score = 0;
    // With no level progress object the score shows as 0; the coin total does not depend on it.
    if (game::LevelProgress* progress = game::LevelProgress::main.Get())
        score = progress->Score();
    return "score " + std::to_string(score) + ", coins " +
           std::to_string(game::LevelProgress::Coins());
}

}  // namespace app
