#include "game/autoplay/HumanHands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Whole microseconds, as a recording writes them: the script played from memory and from its
// text then applies every action in the same frame.
double Micro(double seconds) {
    return std::floor(seconds * 1e6) / 1e6;
}

TimedPointer Action(double time, engine::PointerEvent::Kind kind, engine::Vec2 at) {
    TimedPointer a;
    a.time = Micro(time);
    a.event.kind = kind;
    a.event.position = at;
    return a;
}

}  // namespace

HumanHands::HumanHands(HandsKind kind, uint64_t seed) : _kind(std::move(kind)), _rng(seed) {}

double HumanHands::Uniform(double low, double high) {
    const double u = static_cast<double>(_rng() >> 11) * 0x1.0p-53;  // [0, 1)
    return low + (high - low) * u;
}

// Box-Muller from two uniform draws; 1 - u keeps the logarithm's argument above 0.
double HumanHands::Normal() {
    const double u = 1 - Uniform(0, 1);
    const double v = Uniform(0, 1);
    return std::sqrt(-2 * std::log(u)) * std::cos(2 * kPi * v);
}

double HumanHands::DrawHold() {
    const HandsKind::Hold& h = _kind.hold;
    // One draw decides which kind of hold this is, so the chances do not shift the others.
    const double pick = Uniform(0, 1);
    if (pick < _kind.early.chance)
        return Uniform(_kind.early.min, _kind.early.max);
    if (pick < _kind.early.chance + _kind.late.chance)
        return Uniform(_kind.late.min, _kind.late.max);
    return std::clamp(h.mean + h.spread * Normal(), double(h.min), double(h.max));
}

double HumanHands::DrawPause() {
    const HandsKind::Pause& p = _kind.pause;
    if (Uniform(0, 1) < p.longPause.chance)
        return Uniform(p.longPause.min, p.longPause.max);
    return std::clamp(p.median * std::exp(p.spread * Normal()), double(p.min), double(p.max));
}

std::vector<TimedPointer> HumanHands::Script(double seconds) {
    std::vector<TimedPointer> out;
    double t = Uniform(_kind.firstTapMin, _kind.firstTapMax);
    while (t < seconds) {
        engine::Vec2 at = _kind.touch;
        if (_kind.touchSpread > 0)
            at = {static_cast<float>(at.x + Uniform(-_kind.touchSpread, _kind.touchSpread)),
                  static_cast<float>(at.y + Uniform(-_kind.touchSpread, _kind.touchSpread))};
        // The press as written to the script, so the hold is measured from what is played.
        const double press = Micro(t);
        const double release = press + std::max(DrawHold(), 1e-6);
        out.push_back(Action(press, engine::PointerEvent::Kind::Down, at));
        out.push_back(Action(release, engine::PointerEvent::Kind::Up, at));
        t = Micro(release) + std::max(DrawPause(), 1e-6);
    }
    return out;
}

std::string FormatHandsScript(const std::vector<TimedPointer>& actions, uint64_t seed,
                              const std::string& name) {
    std::string text = "# seed " + std::to_string(seed) + "\n# human hands: " + name + "\n";
    char line[96];
    for (const TimedPointer& a : actions) {
        const char* kind = a.event.kind == engine::PointerEvent::Kind::Down   ? "down"
                           : a.event.kind == engine::PointerEvent::Kind::Move ? "move"
                                                                              : "up";
        std::snprintf(line, sizeof line, "%.6f %s %.9g %.9g\n", a.time, kind,
                      static_cast<double>(a.event.position.x),
                      static_cast<double>(a.event.position.y));
        text += line;
    }
    return text;
}

}  // namespace game
