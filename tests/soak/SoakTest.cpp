// Hundreds of levels in one process, each played by a random finger (now and then by the
// built-in player) and restarted when it ends: every level must really end (or be cut off at a
// bounded time), the log must hold nothing but the game's own lines, memory must stay flat once
// warm, and the coin total must be exactly what the levels granted.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "game/autoplay/AutoPlayer.h"
#include "game/level/LevelProgress.h"
#include "soak/HeadlessLevel.h"

using headless_level::HeadlessLevel;

namespace {

// Levels run when NAILRUSH_SOAK_LEVELS does not say otherwise. A sanitizer build is about ten
// times slower, so it plays a tenth of the soak; the plain build plays all of it.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultLevels = 50;
#else
constexpr int kDefaultLevels = 500;
#endif
constexpr int kWarmLevels = 20;  // memory is measured from here on
// Part one alone takes half a minute; no level may take more than this much run time.
constexpr double kCutOffSeconds = 150;
constexpr int kAutoplayEvery = 10;
// The built-in player has a random hand too; it must still win nearly every level it plays.
constexpr double kAutoplayWinShare = 0.8;
constexpr long kFlatBytes = 1 << 20;

int LevelsToRun() {
    const char* text = std::getenv("NAILRUSH_SOAK_LEVELS");
    return text ? std::atoi(text) : kDefaultLevels;
}

// A finger that taps and holds anywhere on the screen at random, quickly enough that most
// levels are lost in part two.
class RandomFinger {
public:
    explicit RandomFinger(uint64_t seed) : _rng(seed) {}

    std::vector<engine::PointerEvent> Step(double now) {
        std::vector<engine::PointerEvent> out;
        if (now < _nextChange)
            return out;
        std::uniform_real_distribution<float> x(0, 1080), y(0, 1920), hold(0.02f, 1.2f),
            rest(0.02f, 0.6f);
        engine::PointerEvent e;
        e.position = {x(_rng), y(_rng)};
        e.kind = _down ? engine::PointerEvent::Kind::Up : engine::PointerEvent::Kind::Down;
        _down = !_down;
        _nextChange = now + (_down ? hold(_rng) : rest(_rng));
        out.push_back(e);
        return out;
    }

private:
    std::mt19937_64 _rng;
    bool _down = false;
    double _nextChange = 0;
};

struct LevelResult {
    int ended = 0;
    int lost = 0;
    int levelEndLines = 0;
    bool cutOff = false;
    double seconds = 0;
    int granted = 0;
};

// Heap bytes in use: a leak shows here even while the process's pages stay the same.
long HeapInUse() {
    return static_cast<long>(mallinfo2().uordblks);
}

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

bool IsGameLine(const engine::LogLine& line) {
    return line.level == engine::LogLevel::Info;
}

class Soak : public testing::Test {
protected:
    HeadlessLevel run{7};
    engine::LogCapture log;
    std::mt19937_64 rng{11};

    LevelResult PlayOne(int index) {
        LevelResult result;
        const int coinsAtStart = game::LevelProgress::Coins();
        const headless_level::LevelSignals before = run.Signals();
        const double start = run.RunTime();
        const size_t linesBefore = log.Lines().size();
        const bool autoplay = index % kAutoplayEvery == 0;
        game::AutoPlayer player(rng());
        RandomFinger finger(rng());
        double endedAt = -1;
        // After the end a little more play, so restarts also land in the closing effects.
        const double linger = std::uniform_real_distribution<double>(0, 1.5)(rng);
        while (true) {
            const double now = run.RunTime() - start;
            run.Tick(autoplay ? player.Step(run.engine) : finger.Step(now));
            const auto& s = run.Signals();
            if (endedAt < 0 && (s.ended > before.ended || s.lost > before.lost))
                endedAt = now;
            if (endedAt >= 0 && now >= endedAt + linger)
                break;
            if (endedAt < 0 && now >= kCutOffSeconds) {
                result.cutOff = true;
                break;
            }
        }
        result.ended = run.Signals().ended - before.ended;  // counted up to the restart
        result.lost = run.Signals().lost - before.lost;
        result.seconds = run.RunTime() - start;
        for (size_t i = linesBefore; i < log.Lines().size(); ++i)
            result.levelEndLines += log.Lines()[i].text == "LevelEnd";
        result.granted = game::LevelProgress::Coins() - coinsAtStart;
        const int loads = run.engine.SceneLoadCount();
        run.Restart();
        run.Tick();
        EXPECT_EQ(run.engine.SceneLoadCount(), loads + 1) << "level " << index << " restarted";
        // A restart in the final blow's slow motion must not leave the next level slowed.
        EXPECT_EQ(run.engine.time().timeScale, 1.0f) << "after level " << index;
        return result;
    }
};

TEST_F(Soak, LevelsEndRestartAndLeaveNothingBehind) {
    const int levels = LevelsToRun();
    ASSERT_GE(levels, kWarmLevels + 1);
    ASSERT_TRUE(run.Load());
    const int coinsBefore = game::LevelProgress::Coins();
    int granted = 0, ended = 0, lost = 0, cutOff = 0;  // lost: levels with at least one loss
    int autoplayed = 0, autoplayWon = 0;
    double longest = 0;
    long heapWarm = 0, residentWarm = 0;
    for (int i = 0; i < levels; ++i) {
        const LevelResult r = PlayOne(i);
        granted += r.granted;
        ended += r.ended;
        lost += r.lost > 0;
        cutOff += r.cutOff;
        longest = std::max(longest, r.seconds);
        // A level is won at most once and says so in the log. Losing has no guard by design:
        // every spring the score cannot pay loses again, and play goes on.
        EXPECT_LE(r.ended, 1) << "level " << i;
        EXPECT_EQ(r.levelEndLines, r.ended) << "level " << i;
        EXPECT_TRUE(r.cutOff || r.ended + r.lost >= 1) << "level " << i;
        if (i % kAutoplayEvery == 0) {
            ++autoplayed;
            autoplayWon += r.ended;
        }
        if (i + 1 == kWarmLevels) {
            malloc_trim(0);
            heapWarm = HeapInUse();
            residentWarm = ResidentBytes();
        }
    }
    malloc_trim(0);
    const long heapGrowth = HeapInUse() - heapWarm;
    const long residentGrowth = ResidentBytes() - residentWarm;
    std::printf(
        "soak: %d levels (%d by the built-in player, %d of them won), %d won, %d lost, "
        "%d cut off, longest %.1f s, %d coins granted; after level %d: heap %+ld "
        "bytes, resident %+ld bytes\n",
        levels, autoplayed, autoplayWon, ended, lost, cutOff, longest, granted, kWarmLevels,
        heapGrowth, residentGrowth);

    EXPECT_GE(ended + lost + cutOff, levels);
    EXPECT_GE(autoplayWon, kAutoplayWinShare * autoplayed) << autoplayWon << " of " << autoplayed;
    EXPECT_LE(longest, kCutOffSeconds + 2);
    EXPECT_EQ(game::LevelProgress::Coins(), coinsBefore + granted);
    for (const engine::LogLine& line : log.Lines())
        if (!IsGameLine(line))
            ADD_FAILURE() << engine::LogLevelName(line.level) << ": " << line.text;
#if !defined(__SANITIZE_ADDRESS__)
    // Under AddressSanitizer freed memory waits in quarantine; its own leak check stands in.
    EXPECT_LT(heapGrowth, kFlatBytes);
    EXPECT_LT(residentGrowth, kFlatBytes);
#endif
}

}  // namespace
