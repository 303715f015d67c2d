#pragma once
// How a run's random numbers are laid out, so that a seed means one game.
//
// Whatever draws numbers for the level (where things spawn, which template comes, how the
// scenery is dressed) owns a stream of its own, a RandomStream bound when its owner wakes. The
// stream's seed is made from three things only:
//   - the level seed: the run's seed mixed with how many scenes this engine has begun, so the
//     first level of a seed is always the same and a reload brings the next one;
//   - the owner's key: its component type and the names on the way from the scene root to its
//     object, hashed, so adding a drawer or drawing more in one never shifts another's numbers;
//   - how many streams of that key the scene handed out before: the n-th clone of a template
//     gets the n-th stream of its key, whoever else was made in between.
// No draw of one system can then move a draw of another, so frame timing (which orders the
// systems' work within and across frames differently) cannot change what the level holds.
// Looks that must not matter to the game (sounds, shakes, particles) draw from the engine's
// effects stream instead and never from these.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Random.h"

namespace engine {

class Component;

class RandomStreams {
public:
    void Seed(uint64_t runSeed);
    uint64_t RunSeed() const { return _runSeed; }
    // A scene begins: its streams come from the next level seed, with no keys handed out yet.
    void BeginScene();
    // A fresh stream for the key, the next of its name in this scene.
    Random Take(std::string_view key);

    // "Type@Root/Child/Object": what a component's stream is named after.
    static std::string KeyOf(const Component& owner);
    // 64-bit FNV-1a: the same number for the same text on every target.
    static uint64_t Hash(std::string_view text);
    // Mixes two numbers into a well-spread third (the finaliser of splitmix64).
    static uint64_t Mix(uint64_t a, uint64_t b);

private:
    uint64_t _runSeed = 1;
    uint64_t _levelSeed = 0;
    uint64_t _scenesBegun = 0;
    std::unordered_map<uint64_t, uint64_t> _taken;  // key hash -> streams handed out
};

// A component's own stream of the level's numbers. Bind it in the owner's Awake (before that,
// drawing is a programming error and throws std::logic_error).
class RandomStream {
public:
    void Bind(const Component& owner);
    bool Bound() const { return _bound; }
    Random& operator*();
    Random* operator->() { return &**this; }

private:
    Random _random;
    bool _bound = false;
};

}  // namespace engine
