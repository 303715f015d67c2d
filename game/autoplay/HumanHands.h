#pragma once
// Pointer input as a person's hands make it without watching where the nails are: press, hold
// for a while, let go, pause, again, from the first tap until the script runs out. Each kind of
// hand (an eager tapper, a steady player, an idle one) is a set of spreads read from a hands
// file (HandsFile.h); the seed draws one run of those hands. The same kind and seed give the
// same actions on every platform: the draws use the 64-bit Mersenne Twister's own output, not
// the standard library's distributions, whose results differ between libraries.
//
//     game::HumanHands hands(kind, seed);
//     std::vector<game::TimedPointer> actions = hands.Script(240);
//     std::string text = game::FormatHandsScript(actions, seed);  // the --input format
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Input.h"

namespace game {

struct TimedPointer {
    double time = 0;  // seconds of run time, whole microseconds
    engine::PointerEvent event;
    // A touch the device timed: this long before the end of the frame that takes it.
    std::optional<int> msBeforeFrameEnd;
};

struct HandsKind {
    // Seconds held: a normal draw around the mean, kept within [min, max].
    struct Hold {
        float mean = 0.5f, spread = 0.1f, min = 0.03f, max = 2.0f;
    };
    // A release made well off the usual hold: with this chance, a hold drawn evenly from
    // [min, max] seconds instead.
    struct Off {
        float chance = 0, min = 0, max = 0;
    };
    // Seconds between a release and the next press: a log-normal draw (median, and the spread
    // of its logarithm), kept within [min, max]; now and then a long pause instead.
    struct Pause {
        float median = 0.5f, spread = 0.5f, min = 0.02f, max = 30;
        Off longPause;  // chance, and the pause's seconds
    };
    std::string name;
    float firstTapMin = 0.5f, firstTapMax = 2.0f;  // seconds before the first press
    Hold hold;
    Off early, late;  // holds cut short, holds left on
    Pause pause;
    engine::Vec2 touch{540, 700};  // logical pixels, origin bottom-left
    float touchSpread = 0;         // pixels either way, drawn for every press
};

class HumanHands {
public:
    HumanHands(HandsKind kind, uint64_t seed);

    // Presses and releases from the first tap up to `seconds` of run time; the last press is
    // always released.
    std::vector<TimedPointer> Script(double seconds);

private:
    double Uniform(double low, double high);
    double Normal();
    double DrawHold();
    double DrawPause();

    HandsKind _kind;
    std::mt19937_64 _rng;
};

// The actions in the --input format, after a `# seed N` header (the seed the level is played
// with) and a comment naming the hands.
std::string FormatHandsScript(const std::vector<TimedPointer>& actions, uint64_t seed,
                              const std::string& name);

}  // namespace game
