/*
 * Exercises AudioDevice against SDL_mixer's real mixing code but without sound hardware, by
 * running on SDL's dummy driver. For each test the fixture makes a fresh temporary folder with a
 * long tone, a short tone and a file that is not audio, then the test opens the device itself,
 * loads clips by path and plays them by id. Results are read from two sides: the device's own
 * Stats and ChannelCount, and the global mixer state through Mix_Playing and Mix_Volume. Because
 * that mixer state belongs to the whole process, the device has to be closed before the next test
 * starts.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <stdlib.h>
#include "support/TestFiles.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Writes a 16-bit mono 44.1 kHz tone, long enough that plays issued back to back all overlap.
void WriteToneWav(const fs::path& file, double seconds) {
    const std::uint32_t rate = 44100;
    // The cast drops any partial frame: 2.0 seconds gives 88200 frames and 0.05 seconds gives
    // 2205.
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::int16_t> samples(frames);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // A peak of 8000 is about a quarter of the 16-bit range, so the cast cannot overflow.
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(i * 2.0 * M_PI * 440.0 / rate));
    }
    const std::uint32_t dataBytes = frames * 2;
    std::ofstream out(file, std::ios::binary);
    // Both helpers write the value's bytes in host order, which matches the little-endian WAV
    // layout on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. The short tone has 4410 data bytes, so 4446 is written.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);  // format chunk: PCM, mono, rate, byte rate, block align, bits
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

using test::CountWarnings;
using test::ScopedEnv;

class AudioDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal.
        char pattern[] = "/tmp/audio-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _dir = pattern;
        WriteToneWav(_dir / "long.wav", 2.0);
        WriteToneWav(_dir / "short.wav", 0.05);
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before a test reads it.
        std::ofstream(_dir / "broken.wav") << "this is not a RIFF file";
        // CTest runs us with the dummy driver; so does a plain run of this binary.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    void TearDown() override {
        // Also runs after tests that closed the device themselves or never got it open, so Close
        // has to tolerate being called again.
        _device.Close();
        fs::remove_all(_dir);
    }
    std::string Clip(const char* name) const { return (_dir / name).string(); }

    fs::path _dir;
    AudioDevice _device;
};

TEST_F(AudioDeviceTest, ClipsAreCachedByPath) {
    ASSERT_TRUE(_device.Open());
    const ClipId longClip = _device.LoadClip(Clip("long.wav"));
    const ClipId shortClip = _device.LoadClip(Clip("short.wav"));
    EXPECT_TRUE(longClip.IsValid());
    EXPECT_TRUE(shortClip.IsValid());
    EXPECT_NE(longClip, shortClip);
    // Loading the same path again must return the same id, not a second copy under a new one.
    EXPECT_EQ(_device.LoadClip(Clip("long.wav")), longClip);
    EXPECT_EQ(_device.ClipPath(shortClip), Clip("short.wav"));
    EXPECT_EQ(_device.ClipPath(ClipId{}), "");
}

TEST_F(AudioDeviceTest, UnloadableClipWarnsOnceAndGivesEmptyId) {
    ASSERT_TRUE(_device.Open());
    for (const char* name : {"missing.wav", "broken.wav"}) {
        SCOPED_TRACE(name);
        // Capture restarts for each name, so the single expected warning is counted per file and
        // covers both load attempts.
        testing::internal::CaptureStderr();
        const ClipId first = _device.LoadClip(Clip(name));
        const ClipId second = _device.LoadClip(Clip(name));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(first.IsValid());
        EXPECT_FALSE(second.IsValid());
        EXPECT_EQ(CountWarnings(err), 1) << err;
        EXPECT_NE(err.find(name), std::string::npos) << err;

        _device.PlayOneShot(first);  // harmless, and not a start
    }
    // One play per name: two requests are counted, though neither id was valid.
    EXPECT_EQ(_device.Stats().playsRequested, 2u);
    EXPECT_EQ(_device.Stats().playsStarted, 0u);
}

TEST_F(AudioDeviceTest, OverlappingPlaysDoNotCutEachOther) {
    ASSERT_TRUE(_device.Open());
    const ClipId clip = _device.LoadClip(Clip("long.wav"));
    const int plays = 3 * AudioDevice::kInitialChannels;
    // Keeps the play count within the cap at compile time; beyond it, plays would be stolen and
    // the zero expected below would not hold.
    static_assert(3 * AudioDevice::kInitialChannels <= AudioDevice::kMaxChannels);
    for (int i = 0; i < plays; ++i) {
        // The last argument cycles through -1, 0 and 1.
        _device.PlayOneShot(clip, 0.5f, (i % 3) - 1.0f);
    }
    EXPECT_EQ(_device.Stats().playsRequested, static_cast<std::uint64_t>(plays));
    EXPECT_EQ(_device.Stats().playsStarted, static_cast<std::uint64_t>(plays));
    EXPECT_EQ(_device.Stats().playsStolen, 0u);
    EXPECT_EQ(_device.Stats().lastRequested, clip);
    EXPECT_GE(_device.ChannelCount(), plays);
    EXPECT_EQ(Mix_Playing(-1), plays);  // all still sounding: nothing was cut
}

TEST_F(AudioDeviceTest, PastTheChannelCapTheOldestSoundGivesWay) {
    ASSERT_TRUE(_device.Open());
    const ClipId clip = _device.LoadClip(Clip("long.wav"));
    const int extra = 5;
    // The clip outlasts the loop, so no channel frees up by itself and each of the 5 plays past
    // the cap has to take a busy one.
    for (int i = 0; i < AudioDevice::kMaxChannels + extra; ++i) {
        _device.PlayOneShot(clip);
    }
    EXPECT_EQ(_device.ChannelCount(), AudioDevice::kMaxChannels);
    EXPECT_EQ(_device.Stats().playsStarted,
              static_cast<std::uint64_t>(AudioDevice::kMaxChannels + extra));
    EXPECT_EQ(_device.Stats().playsStolen, static_cast<std::uint64_t>(extra));
    EXPECT_EQ(Mix_Playing(-1), AudioDevice::kMaxChannels);
}

TEST_F(AudioDeviceTest, FinishedChannelsAreReused) {
    ASSERT_TRUE(_device.Open());
    const ClipId clip = _device.LoadClip(Clip("short.wav"));
    _device.PlayOneShot(clip);
    // Gives up after about 2 seconds (200 waits of 10 ms), far more than the 50 ms clip needs, so
    // a stuck channel fails the assertion below instead of hanging.
    for (int wait = 0; wait < 200 && Mix_Playing(-1) > 0; ++wait) {
        SDL_Delay(10);  // the dummy driver plays in real time
    }
    ASSERT_EQ(Mix_Playing(-1), 0);
    for (int i = 0; i < 100; ++i) {
        _device.PlayOneShot(clip);
        // Halting all channels after each play leaves them free for the next, so 100 plays never
        // need more than the initial set.
        Mix_HaltChannel(-1);
    }
    EXPECT_EQ(_device.ChannelCount(), AudioDevice::kInitialChannels);
}

TEST_F(AudioDeviceTest, VolumeIsClampedAndReachesTheMixer) {
    struct Case {
        float volume;
        int mixerVolume;
    };
    // MIX_MAX_VOLUME is 128, so 0.5 maps to 64. The values 3.0 and -1.0 lie outside the range and
    // must land on its ends.
    const Case cases[] = {
        {1.0f, MIX_MAX_VOLUME}, {0.5f, 64}, {0.0f, 0}, {3.0f, MIX_MAX_VOLUME}, {-1.0f, 0}};
    ASSERT_TRUE(_device.Open());
    const ClipId clip = _device.LoadClip(Clip("long.wav"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        Mix_HaltChannel(-1);
        _device.PlayOneShot(clip, c.volume, 5.0f);
        // Passing -1 as the volume only queries the channel and leaves it unchanged.
        EXPECT_EQ(Mix_Volume(0, -1), c.mixerVolume);  // the first free channel is 0
    }
    EXPECT_EQ(_device.Stats().playsStarted, std::size(cases));
}

TEST_F(AudioDeviceTest, WithoutADeviceEverythingIsASilentNoOp) {
    // Replaces the driver SetUp left in place, and must come before Open, which is where SDL picks
    // its driver.
    ScopedEnv driver("SDL_AUDIODRIVER", "nonexistent");
    // One capture spans both failed opens, the loads and the plays, so the single warning expected
    // is for the whole sequence, missing file included.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(_device.Open());
    EXPECT_FALSE(_device.Open());
    const ClipId clip = _device.LoadClip(Clip("long.wav"));
    const ClipId missing = _device.LoadClip(Clip("missing.wav"));
    _device.PlayOneShot(clip);
    _device.PlayOneShot(missing, 1.0f, -1.0f);
    _device.Close();
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(CountWarnings(err), 1) << err;
    EXPECT_FALSE(_device.IsOpen());
    EXPECT_FALSE(clip.IsValid());
    EXPECT_EQ(_device.Stats().playsRequested, 2u);
    EXPECT_EQ(_device.Stats().playsStarted, 0u);
}

TEST_F(AudioDeviceTest, ReopeningStartsWithAnEmptyCache) {
    ASSERT_TRUE(_device.Open());
    _device.PlayOneShot(_device.LoadClip(Clip("long.wav")));
    _device.Close();
    EXPECT_EQ(_device.ClipPath(ClipId{1}), "");
    _device.PlayOneShot(ClipId{1});  // a stale id from before Close is ignored
    // Still 1: the count from before Close is kept, and the stale play added nothing.
    EXPECT_EQ(_device.Stats().playsStarted, 1u);

    ASSERT_TRUE(_device.Open());
    const ClipId again = _device.LoadClip(Clip("short.wav"));
    EXPECT_EQ(_device.ClipPath(again), Clip("short.wav"));
    _device.PlayOneShot(again);
    // The total carries on across the reopen: one start before Close and one after.
    EXPECT_EQ(_device.Stats().playsStarted, 2u);
}

TEST_F(AudioDeviceTest, ShippedClipsAllLoad) {
    const fs::path folder = fs::path(NAILRUSH_ASSETS) / "sounds";
    ASSERT_TRUE(_device.Open());
    int wavs = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".wav") {
            continue;
        }
        ++wavs;
        EXPECT_TRUE(_device.LoadClip(entry.path().string()).IsValid()) << entry.path();
    }
    // Without this check an empty folder would pass, since the loop would have nothing to test.
    EXPECT_GT(wavs, 0);
}

}  // namespace
}  // namespace engine
