#pragma once
// Every one-shot play an engine is asked for, with the frame it was asked in: the audio layer
// keeps only a count and the last play, and a test of what is heard when needs them all. It
// stands in as the engine's sound output for its lifetime and passes each play on to the
// output that was there before; destroy it before the engine.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/SoundPlays.h"
#include "engine/core/Core.h"

namespace testing_support {

class PlayLog : public engine::SoundOutput {
public:
    struct Entry {
        int64_t frame;
        std::string clip;
    };

    explicit PlayLog(engine::Engine& engine) : _plays(engine.GetOrAdd<engine::SoundPlays>()) {
        _previous = _plays.Output();
        _plays.SetOutput(this);
    }
    ~PlayLog() override { _plays.SetOutput(_previous); }
    PlayLog(const PlayLog&) = delete;
    PlayLog& operator=(const PlayLog&) = delete;

    void Play(const engine::SoundClip& clip, engine::Vec3 position, float volume) override {
        entries.push_back({engine::Time::FrameCount(), clip.path});
        if (_previous)
            _previous->Play(clip, position, volume);
    }
    // The clips asked for in one frame, in order.
    std::vector<std::string> In(int64_t frame) const {
        std::vector<std::string> clips;
        for (const Entry& e : entries)
            if (e.frame == frame)
                clips.push_back(e.clip);
        return clips;
    }
    std::vector<std::string> Clips() const {
        std::vector<std::string> clips;
        for (const Entry& e : entries)
            clips.push_back(e.clip);
        return clips;
    }

    std::vector<Entry> entries;

private:
    engine::SoundPlays& _plays;
    engine::SoundOutput* _previous = nullptr;
};

}  // namespace testing_support
