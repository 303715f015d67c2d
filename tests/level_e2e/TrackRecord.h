#pragma once
// Part one of the shipped level played at a given frame rate, by the built-in player or by
// scripted hands, with the track it laid out written down: the targets the spawner brought and
// the blocks with their pieces, by template name, in the order they came.
#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelProgress.h"
#include "game/targets/Block.h"
#include "game/targets/HammerTargetSpawner.h"
#include "soak/HeadlessLevel.h"

namespace track_record {

struct Rate {
    const char* name;
    float frame;
    float jitter;  // each frame differs from `frame` by up to this, either way
};

enum class Hands {
    BuiltIn,  // the game's own player, which watches the track and times its strikes
    Steady,   // holds about 0.6 s with some spread, then pauses, whatever comes
};

inline const char* HandsName(Hands h) {
    return h == Hands::BuiltIn ? "builtin" : "steady";
}

struct Track {
    std::vector<std::string> targets;
    std::vector<std::string> blocks;  // "Template: piece piece ..."
};

// The steady hands of one seed, in seconds of run time: the same presses at any frame rate.
inline std::vector<app::ScriptedPointer> SteadyHands(uint64_t seed, double seconds) {
    std::mt19937_64 rng(seed * 7919 + 3);
    std::normal_distribution<double> hold(0.6, 0.08);
    std::uniform_real_distribution<double> pause(0.35, 0.9);
    const engine::Vec2 at{540, 900};
    std::vector<app::ScriptedPointer> out;
    for (double t = 1.0; t < seconds;) {
        out.push_back({t, {engine::PointerEvent::Kind::Down, at}});
        t += std::clamp(hold(rng), 0.3, 0.9);
        out.push_back({t, {engine::PointerEvent::Kind::Up, at}});
        t += pause(rng);
    }
    return out;
}

class TrackWatch {
public:
    void AfterFrame(engine::Engine& engine) {
        engine::Scene& scene = engine.scene();
        if (auto* spawner = scene.FindFirstOfType<game::HammerTargetSpawner>()) {
            const auto& spawned = spawner->AllSpawned();
            for (; _targetsSeen < spawned.size(); ++_targetsSeen) {
                engine::GameObject* o = spawned[_targetsSeen].Get();
                track.targets.push_back(o ? o->name : "(gone)");
            }
        }
        for (game::Block* block : scene.FindAllOfType<game::Block>(true)) {
            engine::Handle<game::Block> h(block);
            if (block->LifeStage() != engine::Stage::Started ||
                std::find(_blocksSeen.begin(), _blocksSeen.end(), h) != _blocksSeen.end())
                continue;
            _blocksSeen.push_back(h);
            std::string line = block->gameObject().name + ":";
            for (engine::Transform* child : block->transform().Children())
                line += " " + child->gameObject().name;
            track.blocks.push_back(line);
        }
    }
    Track track;

private:
    size_t _targetsSeen = 0;
    std::vector<engine::Handle<game::Block>> _blocksSeen;
};

// Plays until part one ends (or 40 s of run time).
inline Track PlayPartOne(uint64_t seed, Rate rate, Hands hands) {
    game::LevelProgress::SetCoins(0);
    headless_level::HeadlessLevel run(seed, rate.frame);
    run.Load();
    bool partOneEnded = false;
    if (game::LevelManager* level = game::LevelManager::main.Get())
        level->OnFirstPartEndedEvent.Add([&] { partOneEnded = true; });
    game::AutoPlayer player(seed);
    app::InputScriptPlayer script(SteadyHands(seed, 40));
    std::mt19937_64 frames(seed ^ 0x5bd1e995u);
    std::uniform_real_distribution<float> jitter(-rate.jitter, rate.jitter);
    TrackWatch watch;
    while (!partOneEnded && run.RunTime() < 40) {
        run.frameDt = rate.frame + (rate.jitter > 0 ? jitter(frames) : 0.0f);
        run.Tick(hands == Hands::BuiltIn ? player.Step(run.engine)
                                         : script.Due(run.RunTime(), run.RunTime() + run.frameDt));
        watch.AfterFrame(run.engine);
    }
    return watch.track;
}

// The two lists agree entry for entry, and the longer one has at most `slack` more.
inline bool OneLeadsTheOther(const std::vector<std::string>& a, const std::vector<std::string>& b,
                             size_t slack) {
    const size_t common = std::min(a.size(), b.size());
    return std::equal(a.begin(), a.begin() + static_cast<long>(common), b.begin()) &&
           std::max(a.size(), b.size()) - common <= slack;
}

// How many leading entries the two lists share.
inline size_t SamePrefix(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

inline std::string Diff(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::ostringstream out;
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
        out << (i < a.size() ? a[i] : "-")
            << (i < a.size() && i < b.size() && a[i] == b[i] ? "   ==   " : "   !=   ")
            << (i < b.size() ? b[i] : "-") << "\n";
    return out.str();
}

}  // namespace track_record
