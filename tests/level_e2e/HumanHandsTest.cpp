// The shipped level played by scripted human hands that do not watch the targets: an eager
// tapper, a steady player holding about 0.6 s with natural spread, and an idle one, at the
// frame rates players run and with uneven frames. Whatever the timing, a release is judged
// once (by what its downswing met, or by one miss at the bottom), and no blow is judged with
// a force the player did not release.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ShippedScene.h"
#include "game/core/EventTrace.h"
#include "game/hammer/Hammer.h"
#include "game/level/LevelProgress.h"

namespace {

using engine::PointerEvent;

// Untimed hands: hold for a while, lift, pause, again; no look at what passes underneath.
struct Hands {
    const char* name;
    float holdMean, holdSpread;  // seconds held, normal, clipped to [0.02, 1.6]
    float pauseMin, pauseMax;    // seconds between a lift and the next press, uniform
    float longPause;             // chance of a pause of 2 to 5 s instead
};

struct Press {
    double down, up;
};

std::vector<Press> Script(const Hands& hands, uint64_t seed, double seconds) {
    std::mt19937_64 random(seed * 7919 + 17);
    std::normal_distribution<float> hold(hands.holdMean, hands.holdSpread);
    std::uniform_real_distribution<float> pause(hands.pauseMin, hands.pauseMax);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<Press> presses;
    for (double t = 0.4; t < seconds;) {
        const double held = std::clamp(hold(random), 0.02f, 1.6f);
        presses.push_back({t, t + held});
        t += held + (unit(random) < hands.longPause ? 2 + 3 * unit(random) : pause(random));
    }
    return presses;
}

// Follows each release to its verdicts.
class Verdicts : public game::EventTrace {
public:
    Verdicts() { SetActive(this); }
    ~Verdicts() override { SetActive(nullptr); }

    void OnEvent(const char*, const char* name, const std::vector<std::string>& args) override {
        const std::string n = name;
        if (n == "OnHammerHitForceEvent") {
            _released = args.empty() ? 0 : std::stof(args[0]);
        } else if (n == "OnHammerDefaultHitEvent") {
            ++releases;
            _missed = false;
        } else if (n == "OnHammerMissedHitEvent") {
            ++misses;
            doubles += _missed;  // a second miss for one release
            _missed = true;
            _coinsAtMiss = game::LevelProgress::Coins();
        } else if (n == "OnHammerHitObjectSucessEvent" || n == "OnHammerHitObjectFailEvent" ||
                   n == "OnHammerHitObjectSafeEvent") {
            ++blows;
            doubles += _missed;
            // Part two's jumps are paid through a failed-hit announcement of their own, long
            // after the contact; only part one's announcements come straight from a contact.
            game::Hammer* hammer = game::Hammer::main.Get();
            if (!_partTwo && hammer && hammer->StrikeForce() == 0 && _released > 0)
                ++zeroForce;
        } else if (n == "OnFirstPartEndedEvent") {
            _partTwo = true;
        } else if (n == "OnLevelEnd" || n == "OnLevelLoose") {
            over = true;
        }
    }
    // A coin announces nothing, but collecting it raises the coin total.
    void AfterFrame() {
        if (_missed && !_partTwo && game::LevelProgress::Coins() != _coinsAtMiss) {
            ++doubles;
            _missed = false;
        }
    }

    int releases = 0, misses = 0, blows = 0, doubles = 0, zeroForce = 0;
    bool over = false;

private:
    bool _missed = false, _partTwo = false;
    float _released = 0;
    int _coinsAtMiss = 0;
};

struct Rate {
    const char* name;
    float frame, jitter;
};

struct Case {
    Hands hands;
    Rate rate;
    uint64_t seed;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.hands.name << " hands at " << c.rate.name << ", seed " << c.seed;
}

std::string Name(const testing::TestParamInfo<Case>& info) {
    return std::string(info.param.hands.name) + "_" + info.param.rate.name + "_seed" +
           std::to_string(info.param.seed);
}

class HumanHands : public shipped_scene::ShippedScene, public testing::WithParamInterface<Case> {};

TEST_P(HumanHands, EveryReleaseIsJudgedOnceWithTheForceReleased) {
    const Case c = GetParam();
    Verdicts verdicts;
    std::mt19937_64 frames(c.seed);
    std::uniform_real_distribution<float> jitter(-c.rate.jitter, c.rate.jitter);
    const engine::Vec2 at{540, 800};  // mid-screen, clear of the switches
    const std::vector<Press> presses = Script(c.hands, c.seed, 80);
    size_t next = 0;
    bool down = false;
    for (double t = 0; t < 100 && !verdicts.over;) {
        std::vector<PointerEvent> events;
        if (next < presses.size() && !down && t >= presses[next].down) {
            events.push_back({PointerEvent::Kind::Down, at});
            down = true;
        } else if (down && t >= presses[next].up) {
            events.push_back({PointerEvent::Kind::Up, at});
            down = false;
            ++next;
        }
        run.frameDt = c.rate.frame + (c.rate.jitter > 0 ? jitter(frames) : 0);
        run.Tick(events);
        t += run.frameDt;
        verdicts.AfterFrame();
    }
    EXPECT_EQ(verdicts.doubles, 0) << "releases judged twice, of " << verdicts.releases;
    EXPECT_EQ(verdicts.zeroForce, 0) << "blows judged at force 0 that were released harder";
    EXPECT_GE(verdicts.releases, 3);
}

std::vector<Case> Cases() {
    const Hands hands[] = {
        {"eager", 0.18f, 0.08f, 0.05f, 0.35f, 0.02f},
        {"steady", 0.6f, 0.14f, 0.15f, 1.1f, 0.08f},
        {"idle", 0.5f, 0.3f, 1.5f, 5.0f, 0.3f},
    };
    const Rate rates[] = {
        {"30fps", 1 / 30.0f, 0},
        {"60fps", 1 / 60.0f, 0},
        {"120fps", 1 / 120.0f, 0},
        {"60fps_jitter", 1 / 60.0f, 0.008f},
        {"30fps_jitter", 1 / 30.0f, 0.015f},
    };
    std::vector<Case> cases;
    for (const Hands& h : hands)
        for (const Rate& rate : rates)
            for (uint64_t seed = 1; seed <= 6; ++seed)
                cases.push_back({h, rate, seed});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, HumanHands, testing::ValuesIn(Cases()), Name);

}  // namespace
