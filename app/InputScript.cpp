#include "app/InputScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/StateDigest.h"

namespace app {

namespace {

// Recorded times are written to the microsecond, rounded down; this slack makes a written time
// still fall in the frame it was recorded in.
constexpr double kTimeSlack = 1e-6;
// The latest a device hands a touch over, as the game takes it (App::FromWindow).
constexpr int kMaxTouchAgeMs = 1000;

std::string_view Trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos)
        return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::string Quoted(std::string_view text) {
    return QuoteForMessage(text);
}

constexpr std::string_view kHeaderKeys[] = {"seed", "frame-dt", "frame-jitter"};

// A key without case, '-' or '_': "Frame_Dt", "frameDt" and "frame-dt" fold the same.
std::string Folded(std::string_view key) {
    std::string folded;
    for (char c : key)
        if (c != '-' && c != '_')
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

// The header key `key` stands for when case and its dashes are set aside; empty for none.
std::string_view MeantHeaderKey(std::string_view key) {
    for (std::string_view known : kHeaderKeys)
        if (Folded(key) == Folded(known))
            return known;
    return {};
}

// Reads a header comment (the text after '#') into out. Empty when it is free text or a good
// header line, else what is wrong with it.
std::string ReadHeaderComment(std::string_view comment, InputScript& out) {
    const std::string_view body = Trim(comment);
    const size_t space = body.find_first_of(" \t");
    const std::string_view key = body.substr(0, space);
    const std::string_view value =
        space == std::string_view::npos ? std::string_view() : Trim(body.substr(space));
    if (const std::string_view meant = MeantHeaderKey(key); !meant.empty() && meant != key)
        return QuoteForMessage("# " + std::string(key)) + " is no header line; the key is '# " +
               std::string(meant) + "'";
    if (key == "seed") {
        uint64_t seed = 0;
        if (out.seed)
            return "a second '# seed' line";
        if (!ParseSeed(value, seed))
            return "'# seed' wants a whole number from 0 to 18446744073709551615, got " +
                   Quoted(value);
        out.seed = seed;
    } else if (key == "frame-dt" || key == "frame-jitter") {
        std::optional<double>& slot = key == "frame-dt" ? out.frameDt : out.frameJitter;
        double seconds = 0;
        if (slot)
            return "a second '# " + std::string(key) + "' line";
        if (!ParseFiniteNumber(value, seconds))
            return "'# " + std::string(key) + "' wants a number of seconds, got " + Quoted(value);
        slot = seconds;
    }
    return {};
}

// `# digest FRAME HEX`, wherever it stands. Empty when the comment is no digest line or a good
// one, else what is wrong with it.
std::string ReadDigestComment(std::string_view comment, InputScript& out) {
    std::istringstream in{std::string(Trim(comment))};
    std::string key, hex, rest;
    if (!(in >> key) || key != "digest")
        return {};
    RecordedDigest d;
    std::optional<uint64_t> value;
    if (!(in >> d.frame) || d.frame < 0 || !(in >> hex) || !(value = ParseDigest(hex)) ||
        (in >> rest))
        return "'# digest' wants a frame number and 16 hex digits";
    if (!out.digests.empty() && d.frame <= out.digests.back().frame)
        return "'# digest' frames must rise, " + std::to_string(d.frame) + " follows " +
               std::to_string(out.digests.back().frame);
    d.digest = *value;
    out.digests.push_back(d);
    return {};
}

// `# dt S`, wherever it stands. Empty when the comment is no delta line or a good one, else
// what is wrong with it. A frame may take no time at all (two frames on one clock tick), never
// less.
std::string ReadDeltaComment(std::string_view comment, InputScript& out) {
    const std::string_view body = Trim(comment);
    const size_t space = body.find_first_of(" \t");
    if (body.substr(0, space) != "dt")
        return {};
    double seconds = 0;
    const std::string_view value =
        space == std::string_view::npos ? std::string_view() : Trim(body.substr(space));
    if (!ParseFiniteNumber(value, seconds) || seconds < 0 ||
        !std::isfinite(static_cast<float>(seconds)))
        return "'# dt' wants the frame's seconds, 0 or more, got " + Quoted(value);
    out.frameDeltas.push_back(static_cast<float>(seconds));
    return {};
}

bool KindOf(const std::string& word, engine::PointerEvent::Kind& kind) {
    if (word == "down")
        kind = engine::PointerEvent::Kind::Down;
    else if (word == "move")
        kind = engine::PointerEvent::Kind::Move;
    else if (word == "up")
        kind = engine::PointerEvent::Kind::Up;
    else if (word == "cancel")
        kind = engine::PointerEvent::Kind::Cancel;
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
        return "expected X Y pixel coordinates after " + Quoted(word);
    if (!std::isfinite(x) || !std::isfinite(y))
        return "coordinates must be finite numbers";
    out.event.position = {x, y};
    if (!(in >> rest))
        return {};
    // A device keeps a touch's time to the millisecond, and hands it over within a second.
    int ms = -1;
    const auto [stop, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), ms);
    if (ec != std::errc() || stop != rest.data() + rest.size() || ms < 0 || ms > kMaxTouchAgeMs)
        return "unexpected " + Quoted(rest) +
               " after the coordinates (a timed touch's milliseconds are 0 to 1000)";
    out.msBeforeFrameEnd = ms;
    if (in >> rest)
        return "unexpected " + Quoted(rest) + " after the milliseconds";
    return {};
}

}  // namespace

bool ParseInputScript(std::string_view text, InputScript& out, std::string& error) {
    out = {};
    int number = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        size_t hash = line.find('#');
        std::string problem;
        if (hash != std::string_view::npos) {
            // Only a comment on a line of its own before the first action is a header line.
            const bool own = Trim(line.substr(0, hash)).empty();
            if (own && out.actions.empty())
                problem = ReadHeaderComment(line.substr(hash + 1), out);
            if (own && problem.empty())
                problem = ReadDigestComment(line.substr(hash + 1), out);
            if (own && problem.empty())
                problem = ReadDeltaComment(line.substr(hash + 1), out);
            if (!problem.empty()) {
                error = "line " + std::to_string(number) + ": " + problem;
                return false;
            }
            line = line.substr(0, hash);
        }
        line = Trim(line);
        if (line.empty())
            continue;
        ScriptedPointer action;
        if (problem = ParseAction(line, action); !problem.empty()) {
            error = "line " + std::to_string(number) + ": " + problem + " in " + Quoted(line) +
                    " (want 'T down|move|up|cancel X Y [MS]')";
            return false;
        }
        out.actions.push_back(action);
    }
    return true;
}

std::string FormatInputLine(const ScriptedPointer& action) {
    using Kind = engine::PointerEvent::Kind;
    const Kind k = action.event.kind;
    const char* kind = k == Kind::Down     ? "down"
                       : k == Kind::Move   ? "move"
                       : k == Kind::Cancel ? "cancel"
                                           : "up";
    double t = std::floor(action.time * 1e6) / 1e6;
    char buf[112];
    int n = std::snprintf(buf, sizeof buf, "%.6f %s %.9g %.9g", t, kind,
                          static_cast<double>(action.event.position.x),
                          static_cast<double>(action.event.position.y));
    if (action.msBeforeFrameEnd && n > 0 && static_cast<size_t>(n) < sizeof buf)
        std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), " %d",
                      *action.msBeforeFrameEnd);
    return buf;
}

std::string FormatDeltaLine(float delta) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "# dt %.9g", static_cast<double>(delta));
    return buf;
}

engine::PointerEvent ResolveTiming(const ScriptedPointer& action, double frameEnd) {
    engine::PointerEvent event = action.event;
    // The same arithmetic as the run that took the touch, so the replay's time is its time.
    if (action.msBeforeFrameEnd)
        event.time = frameEnd - static_cast<double>(*action.msBeforeFrameEnd) / 1000.0;
    return event;
}

std::string FormatDigestLine(const RecordedDigest& digest) {
    return "# digest " + std::to_string(digest.frame) + " " + FormatDigest(digest.digest);
}

std::string FormatScriptHeader(uint64_t seed, std::optional<float> frameDt, float frameJitter) {
    std::string header = "# seed " + std::to_string(seed) + "\n";
    char buf[64];
    // Nine significant digits bring a float back exactly.
    if (frameDt) {
        std::snprintf(buf, sizeof buf, "# frame-dt %.9g\n", static_cast<double>(*frameDt));
        header += buf;
    }
    if (frameJitter != 0) {
        std::snprintf(buf, sizeof buf, "# frame-jitter %.9g\n", static_cast<double>(frameJitter));
        header += buf;
    }
    return header;
}

std::string QuoteForMessage(std::string_view text, size_t maxBytes) {
    std::string out = "'";
    const size_t shown = std::min(text.size(), maxBytes);
    for (size_t i = 0; i < shown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    out += "'";
    if (shown < text.size())
        out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

bool ParseSeed(std::string_view text, uint64_t& seed) {
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, seed);
    return !text.empty() && ec == std::errc() && stop == end;
}

bool ParseFiniteNumber(std::string_view text, double& value) {
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && stop == end && std::isfinite(value);
}

InputScriptPlayer::InputScriptPlayer(std::vector<ScriptedPointer> actions)
    : _actions(std::move(actions)) {}

std::vector<engine::PointerEvent> InputScriptPlayer::Due(double runTime, double frameEnd) {
    std::vector<engine::PointerEvent> due;
    // File order wins: an action never overtakes an earlier line, even one with a later time.
    while (_next < _actions.size() && _actions[_next].time <= runTime + kTimeSlack)
        due.push_back(ResolveTiming(_actions[_next++], frameEnd));
    return due;
}

}  // namespace app
