#include "engine/platform/AudioModule.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include <cstdlib>
#include <iostream>
#include <sstream>
#include "engine/audio/Audio.h"

namespace {

const engine::SoundClip kHit{"sounds/hit_1.wav"};

// Sound tests use SDL's dummy driver: a real device is not needed to see a play arrive.
class Audio : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
};

TEST_F(Audio, PlaysAreCountedWithoutAnyDevice) {
    int before = engine::Audio::PlayCount();
    engine::AudioModule silent(NAILRUSH_ASSETS, /*openDevice=*/false);
    engine::Audio::PlayClipAtPoint(kHit, {0, 0, 0}, 0.5f);
    engine::Audio::PlayClipAtPoint({"sounds/coin.wav"}, {1, 2, 3});
    EXPECT_EQ(engine::Audio::PlayCount(), before + 2);
    EXPECT_EQ(engine::Audio::LastPlayed().path, "sounds/coin.wav");
    EXPECT_EQ(silent.Device().Stats().playsRequested, 0u);
}

TEST_F(Audio, PlaysReachTheDeviceAndAClipLoadsOnce) {
    engine::AudioModule audio(NAILRUSH_ASSETS);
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
    engine::AudioModule audio(NAILRUSH_ASSETS);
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

}  // namespace
