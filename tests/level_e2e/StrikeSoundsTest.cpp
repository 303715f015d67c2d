// The shipped level is heard as it is seen: the release plays the swing's whoosh, and the knock
// of the head comes in the frame the head meets something (a nail with its drive or bend, a
// coin, a safe object) or, for a swing that meets nothing, in the frame it reaches the wood.
// Played by scripted hands at the frame rates players run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/core/EventTrace.h"
#include "game/level/GameSettings.h"
#include "game/level/LevelProgress.h"
#include "soak/HeadlessLevel.h"
#include "support/PlayLog.h"

namespace {

// The frames in which the hammer's moments happened.
class StrikeFrames : public game::EventTrace {
public:
    StrikeFrames() { SetActive(this); }
    ~StrikeFrames() override { SetActive(nullptr); }

    void OnEvent(const char*, const char* name, const std::vector<std::string>& args) override {
        const std::string n = name;
        const int64_t frame = engine::Time::FrameCount();
        if (n == "OnHammerDefaultHitEvent")
            releases.push_back(frame);
        else if (n == "OnHammerHitObjectSucessEvent" && IsNail(args))
            good.push_back(frame);
        else if (n == "OnHammerHitObjectFailEvent" && IsNail(args))
            failed.push_back(frame);
        else if (n == "OnHammerHitObjectSafeEvent")
            safe.push_back(frame);
        else if (n == "OnHammerMissedHitEvent")
            missed.push_back(frame);
        else if (n == "OnFirstPartEndedEvent")
            partOneOver = true;
    }
    // A coin announces nothing: its contact shows as the coin total going up.
    void AfterFrame() {
        const int coins = game::LevelProgress::Coins();
        if (coins > _coins)
            contacts.insert(engine::Time::FrameCount());
        _coins = coins;
    }
    std::set<int64_t> AllContacts() const {
        std::set<int64_t> all = contacts;
        for (const auto* list : {&good, &failed, &safe, &missed})
            all.insert(list->begin(), list->end());
        return all;
    }

    std::vector<int64_t> releases, good, failed, safe, missed;
    std::set<int64_t> contacts;
    bool partOneOver = false;

private:
    static bool IsNail(const std::vector<std::string>& args) {
        // The trace quotes names.
        return !args.empty() && (args[0] == "\"Nail\"" || args[0] == "\"GoldenNail\"");
    }
    int _coins = game::LevelProgress::Coins();
};

bool IsKnock(const std::string& clip) {
    return clip.starts_with("sounds/hit_");
}
bool IsSwing(const std::string& clip) {
    return clip.starts_with("sounds/swing_");
}
int CountOf(const std::vector<std::string>& clips, bool (*kind)(const std::string&)) {
    return static_cast<int>(std::count_if(clips.begin(), clips.end(), kind));
}
bool Has(const std::vector<std::string>& clips, const std::string& clip) {
    return std::find(clips.begin(), clips.end(), clip) != clips.end();
}

class StrikeSounds : public testing::TestWithParam<float> {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() /
               ("nailrush_strike_sounds_" + std::to_string(::getpid()));
        std::filesystem::create_directories(_dir);
        setenv("NAILRUSH_CONFIG_DIR", _dir.c_str(), 1);
        setenv("NAILRUSH_DATA_DIR", _dir.c_str(), 1);
        game::GameSettings::ForgetForRelaunch();
        game::LevelProgress::SetCoins(0);
    }
    void TearDown() override {
        game::GameSettings::ForgetForRelaunch();
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }
    std::filesystem::path _dir;
};

TEST_P(StrikeSounds, SwingOnReleaseKnockAtContact) {
    const float frameDt = GetParam();
    headless_level::HeadlessLevel run(5, frameDt);
    ASSERT_TRUE(run.Load());
    testing_support::PlayLog heard(run.engine);
    StrikeFrames frames;
    // Hands that pay no heed to the track: a blow 0.3 s after the last, held for a cycle of lengths
    // from a flick to a full charge, so that good, failed and missed blows all come.
    const float holds[] = {0.7f, 0.12f, 0.55f, 0.05f, 0.9f, 0.3f, 0.62f};
    double pressAt = 1.0, releaseAt = -1;
    int blow = 0;
    for (int i = 0; i < static_cast<int>(40 / frameDt) && !frames.partOneOver; ++i) {
        const double now = i * static_cast<double>(frameDt);
        std::vector<engine::PointerEvent> events;
        if (releaseAt < 0 && now >= pressAt) {
            events.push_back({engine::PointerEvent::Kind::Down, {540, 700}});
            releaseAt = now + holds[blow++ % std::size(holds)];
        } else if (releaseAt >= 0 && now >= releaseAt) {
            events.push_back({engine::PointerEvent::Kind::Up, {540, 700}});
            releaseAt = -1;
            pressAt = now + 0.3;
        }
        run.Tick(events);
        frames.AfterFrame();
    }
    ASSERT_TRUE(frames.partOneOver);
    // The run is worth reading only if every kind of blow happened in it.
    ASSERT_GE(frames.good.size(), 2u);
    ASSERT_GE(frames.failed.size(), 1u);
    ASSERT_GE(frames.missed.size(), 1u);

    std::map<int64_t, int> releasesIn;
    for (int64_t f : frames.releases)
        ++releasesIn[f];
    int swings = 0;
    for (const auto& e : heard.entries)
        swings += IsSwing(e.clip);
    EXPECT_EQ(swings, static_cast<int>(frames.releases.size())) << "one whoosh per release";
    for (auto [frame, count] : releasesIn)
        EXPECT_EQ(CountOf(heard.In(frame), IsSwing), count) << "release frame " << frame;

    for (int64_t f : frames.good) {
        EXPECT_GE(CountOf(heard.In(f), IsKnock), 1) << "good blow, frame " << f;
        EXPECT_TRUE(Has(heard.In(f), "sounds/drive.wav")) << "frame " << f;
    }
    for (int64_t f : frames.failed) {
        EXPECT_GE(CountOf(heard.In(f), IsKnock), 1) << "failed blow, frame " << f;
        EXPECT_TRUE(Has(heard.In(f), "sounds/bend.wav")) << "frame " << f;
    }
    for (int64_t f : frames.missed)
        EXPECT_GE(CountOf(heard.In(f), IsKnock), 1) << "missed swing, frame " << f;
    for (int64_t f : frames.safe)
        EXPECT_GE(CountOf(heard.In(f), IsKnock), 1) << "safe object, frame " << f;
    // And never a knock where the head met nothing: not at the release, not on the way up.
    const std::set<int64_t> contacts = frames.AllContacts();
    for (const auto& e : heard.entries)
        if (IsKnock(e.clip)) {
            EXPECT_TRUE(contacts.contains(e.frame)) << e.clip << " in frame " << e.frame;
        }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, StrikeSounds,
                         testing::Values(1 / 30.0f, 1 / 60.0f, 1 / 120.0f), [](const auto& info) {
                             return std::to_string(static_cast<int>(1 / info.param + 0.5f)) + "fps";
                         });

}  // namespace
