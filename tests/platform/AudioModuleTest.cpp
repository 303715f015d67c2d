#include "engine/platform/AudioModule.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>
#include "engine/audio/Audio.h"
#include "engine/audio/SoundPlays.h"
#include "engine/core/Engine.h"

namespace {

const engine::SoundClip kHit{"sounds/hit_1.wav"};

// Sound tests use SDL's dummy driver: a real device is not needed to see a play arrive.
class Audio : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
};

TEST_F(Audio, PlaysAreCountedWithoutAnyDevice) {
    engine::Engine e;
    auto& silent = e.Add<engine::AudioModule>(NAILRUSH_ASSETS, /*openDevice=*/false);
    engine::Audio::PlayClipAtPoint(kHit, {0, 0, 0}, 0.5f);
    engine::Audio::PlayClipAtPoint({"sounds/coin.wav"}, {1, 2, 3});
    EXPECT_EQ(engine::Audio::PlayCount(), 2);
    EXPECT_EQ(engine::Audio::LastPlayed().path, "sounds/coin.wav");
    EXPECT_EQ(engine::Audio::LastPosition(), (engine::Vec3{1, 2, 3}));
    EXPECT_EQ(silent.Device().Stats().playsRequested, 0u);
}

// Plays belong to the engine that was asked: a new engine starts from none, and plays made
// once every engine is gone are dropped, not kept for whichever comes next.
TEST_F(Audio, EachEngineCountsItsOwnPlays) {
    {
        engine::Engine first;
        engine::Audio::PlayClipAtPoint(kHit, {0, 0, 0});
        EXPECT_EQ(engine::Audio::PlayCount(), 1);
    }
    EXPECT_EQ(engine::Audio::PlayCount(), 0);
    engine::Audio::PlayClipAtPoint(kHit, {0, 0, 0});
    engine::Engine second;
    EXPECT_EQ(engine::Audio::PlayCount(), 0);
    EXPECT_TRUE(engine::Audio::LastPlayed().Empty());
}

// A module taken out of its engine is no longer the engine's output.
TEST_F(Audio, ARemovedModuleHearsNothingMore) {
    engine::Engine e;
    auto& audio = e.Add<engine::AudioModule>(NAILRUSH_ASSETS, /*openDevice=*/false);
    ASSERT_EQ(e.Get<engine::SoundPlays>().Output(), &audio);
    e.Remove<engine::AudioModule>();
    EXPECT_EQ(e.Find<engine::AudioModule>(), nullptr);
    EXPECT_EQ(e.Get<engine::SoundPlays>().Output(), nullptr);
    engine::Audio::PlayClipAtPoint(kHit, {0, 0, 0});
    EXPECT_EQ(engine::Audio::PlayCount(), 1);
}

TEST_F(Audio, PlaysReachTheDeviceAndAClipLoadsOnce) {
    engine::Engine e;
    auto& audio = e.Add<engine::AudioModule>(NAILRUSH_ASSETS);
    if (!audio.Device().IsOpen())
        GTEST_SKIP() << "no audio device, not even the dummy driver";
    for (int i = 0; i < 3; ++i)
        engine::Audio::PlayClipAtPoint(kHit, {0, 0, 0});
    const engine::AudioStats& stats = audio.Device().Stats();
    EXPECT_EQ(stats.playsRequested, 3u);
    EXPECT_EQ(audio.Device().ClipPath(stats.lastRequested),
              std::string(NAILRUSH_ASSETS) + "/sounds/hit_1.wav");
    EXPECT_EQ(stats.lastRequested.value, 1u) << "the same clip is loaded once";
}

TEST_F(Audio, AMissingClipWarnsOnceAndTheGameGoesOn) {
    engine::Engine e;
    auto& audio = e.Add<engine::AudioModule>(NAILRUSH_ASSETS);
    if (!audio.Device().IsOpen())
        GTEST_SKIP() << "no audio device, not even the dummy driver";
    engine::LogCapture log;
    int before = engine::Audio::PlayCount();
    for (int i = 0; i < 3; ++i)
        engine::Audio::PlayClipAtPoint({"sounds/missing.wav"}, {0, 0, 0});
    EXPECT_EQ(engine::Audio::PlayCount(), before + 3);
    int warnings = 0;
    for (auto& line : log.Lines())
        warnings += line.text.find("missing.wav") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

// A clip is read at its first play, maybe long after the scene was checked: what sits at its
// path then is checked again, so a FIFO, a link out of the assets folder or a huge file put there
// meanwhile is refused with the reason instead of stalling the frame or reading past the folder.
TEST_F(Audio, AClipIsReadOnlyFromARegularFileInsideTheAssets) {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/audio-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = fs::path(pattern) / "assets";
    fs::create_directories(root / "sounds");
    const fs::path hit = fs::path(NAILRUSH_ASSETS) / "sounds" / "hit_1.wav";
    fs::copy_file(hit, root / "sounds" / "hit.wav");
    fs::copy_file(hit, fs::path(pattern) / "outside.wav");
    ASSERT_EQ(mkfifo((root / "sounds" / "pipe.wav").c_str(), 0644), 0);
    fs::create_symlink(fs::path(pattern) / "outside.wav", root / "sounds" / "out.wav");
    fs::create_symlink("/dev/zero", root / "sounds" / "zero.wav");
    { std::ofstream(root / "sounds" / "huge.wav"); }
    fs::resize_file(root / "sounds" / "huge.wav", 64u << 20);  // sparse: no disk used

    engine::Engine e;
    auto& audio = e.Add<engine::AudioModule>(root.string());
    if (!audio.Device().IsOpen())
        GTEST_SKIP() << "no audio device, not even the dummy driver";
    struct Case {
        const char* path;
        const char* fragment;
    };
    const Case cases[] = {
        {"sounds/pipe.wav", "it is not a regular file"},
        {"sounds/out.wav", "leads out of it"},
        {"sounds/zero.wav", "leads out of it"},
        {"sounds/huge.wav", "it is larger than the limit"},
        {"../outside.wav", "leads out of it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::LogCapture log;
        engine::Audio::PlayClipAtPoint({c.path}, {0, 0, 0});
        engine::Audio::PlayClipAtPoint({c.path}, {0, 0, 0});
        std::vector<std::string> warnings;
        for (auto& line : log.Lines())
            if (line.text.find(c.path) != std::string::npos)
                warnings.push_back(line.text);
        ASSERT_EQ(warnings.size(), 1u) << "one warning for two plays";
        EXPECT_NE(warnings[0].find(c.fragment), std::string::npos) << warnings[0];
        EXPECT_FALSE(audio.Device().Stats().lastRequested.IsValid());
    }
    engine::Audio::PlayClipAtPoint({"sounds/hit.wav"}, {0, 0, 0});
    EXPECT_TRUE(audio.Device().Stats().lastRequested.IsValid()) << "a plain file still plays";
    fs::remove_all(pattern);
}

}  // namespace
