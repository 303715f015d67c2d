/*
 * Reads pointer scripts into actions, writes actions back as script lines, and plays them out by
 * run time. Parsing cuts the text into lines, takes a seed from an early comment, strips comments
 * and blanks, and hands what is left to ParseAction, stopping at the first bad line. Writing and
 * playing belong together: times are rounded down when written, and the player allows a small
 * slack when comparing them.
 */
#include "engine/platform/InputScript.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace engine {

namespace {

// Recorded times are written to the microsecond, rounded down; this slack makes a written time
// still fall in the frame it was recorded in.
constexpr double kTimeSlack = 1e-6;

std::string_view Trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos)
        return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::optional<uint64_t> SeedComment(std::string_view comment) {
    std::istringstream in{std::string(comment)};
    std::string word;
    uint64_t seed = 0;
    // Extraction skips blanks, so "# seed 42" gives 42, while "# seed x" gives no seed and stays
    // an ordinary comment.
    if (in >> word && word == "seed" && in >> seed)
        return seed;
    return std::nullopt;
}

bool KindOf(const std::string& word, PointerEvent::Kind& kind) {
    if (word == "down")
        kind = PointerEvent::Kind::Down;
    else if (word == "move")
        kind = PointerEvent::Kind::Move;
    else if (word == "up")
        kind = PointerEvent::Kind::Up;
    else
        return false;
    return true;
}

// Empty when the line is an action, else what is wrong with it.
std::string ParseAction(std::string_view line, ScriptedPointer& out) {
    std::istringstream in{std::string(line)};
    std::string word, rest;
    float x = 0, y = 0;
    if (!(in >> out.time))
        return "expected a time in seconds first";
    if (!std::isfinite(out.time) || out.time < 0)
        return "the time must be 0 or more";
    if (!(in >> word) || !KindOf(word, out.event.kind))
        return "expected down, move or up after the time";
    if (!(in >> x >> y))
        return "expected X Y pixel coordinates after '" + word + "'";
    if (!std::isfinite(x) || !std::isfinite(y))
        return "coordinates must be finite numbers";
    // Any further word is an error, so "1 down 5 6 7" is refused rather than quietly losing the 7.
    if (in >> rest)
        return "unexpected '" + rest + "' after the coordinates";
    out.event.position = {x, y};
    return {};
}

}  // namespace

bool ParseInputScript(std::string_view text, InputScript& out, std::string& error) {
    out = {};
    int number = 0;
    size_t pos = 0;
    // With <= the last line is read even without a newline: "a\nb" has size 3, the second pass
    // starts at 2, and pos then becomes 4 and ends the loop. Empty text makes one pass over an
    // empty line.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        size_t hash = line.find('#');
        if (hash != std::string_view::npos) {
            // The first comment that yields a seed wins, and none counts once an action has been
            // read.
            if (!out.seed && out.actions.empty())
                out.seed = SeedComment(line.substr(hash + 1));
            line = line.substr(0, hash);
        }
        line = Trim(line);
        if (line.empty())
            continue;
        ScriptedPointer action;
        if (std::string problem = ParseAction(line, action); !problem.empty()) {
            error = "line " + std::to_string(number) + ": " + problem + " in '" +
                    std::string(line) + "' (want 'T down|move|up X Y')";
            // The actions before the bad line are still in out.
            return false;
        }
        out.actions.push_back(action);
    }
    return true;
}

std::string FormatInputLine(const ScriptedPointer& action) {
    const char* kind = action.event.kind == PointerEvent::Kind::Down   ? "down"
                       : action.event.kind == PointerEvent::Kind::Move ? "move"
                                                                       : "up";
    // Rounding to nearest could write a time later than the frame it came from; 0.0166667 is
    // written as 0.016666.
    double t = std::floor(action.time * 1e6) / 1e6;
    char buf[96];
    // Nine significant digits are enough to read a float back exactly.
    std::snprintf(buf, sizeof buf, "%.6f %s %.9g %.9g", t, kind,
                  static_cast<double>(action.event.position.x),
                  static_cast<double>(action.event.position.y));
    return buf;
}

InputScriptPlayer::InputScriptPlayer(std::vector<ScriptedPointer> actions)
    : _actions(std::move(actions)) {}

// Stops at the first action not yet due: with times 2 and 1 in that order, run time 1 gives
// nothing and run time 2 gives both.
std::vector<PointerEvent> InputScriptPlayer::Due(double runTime) {
    std::vector<PointerEvent> due;
    // File order wins: an action never overtakes an earlier line, even one with a later time.
    while (_next < _actions.size() && _actions[_next].time <= runTime + kTimeSlack)
        due.push_back(_actions[_next++].event);
    return due;
}

}  // namespace engine
