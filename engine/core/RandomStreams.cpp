/*
 * Derives each generator's seed by chained mixing: run seed with scene number, then the key's
 * hash, then how often that key was taken. Binding builds the key from the owner's place in the
 * hierarchy and takes from the engine's shared table, so within a scene bind order matters only
 * between owners with equal keys.
 */
#include "engine/core/RandomStreams.h"

#include <stdexcept>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void RandomStreams::Seed(uint64_t runSeed) {
    _runSeed = runSeed;
    // Must precede BeginScene, which mixes in 0 and leaves 1, so reseeding with the same number
    // replays the same levels.
    _scenesBegun = 0;
    BeginScene();
}

void RandomStreams::BeginScene() {
    _levelSeed = Mix(_runSeed, _scenesBegun++);
    _taken.clear();
}

Random RandomStreams::Take(std::string_view key) {
    const uint64_t hash = Hash(key);
    // A new key starts at 0: its first take mixes in 0, its second 1.
    const uint64_t occurrence = _taken[hash]++;
    return Random(Mix(Mix(_levelSeed, hash), occurrence));
}

std::string RandomStreams::KeyOf(const Component& owner) {
    std::vector<const Transform*> path;
    for (const Transform* t = &owner.transform(); t; t = t->Parent())
        path.push_back(t);
    std::string key = std::string(owner.TypeName()) + "@";
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        if (it != path.rbegin())
            key += '/';
        key += (*it)->gameObject().name;
    }
    return key;
}

uint64_t RandomStreams::Hash(std::string_view text) {
    uint64_t h = 0xcbf29ce484222325ull;
    // Unsigned, since a sign-extended byte above 127 would flip the hash's high bits.
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

uint64_t RandomStreams::Mix(uint64_t a, uint64_t b) {
    // The plus one keeps b = 0 from dropping the constant; overflow wraps, as intended for
    // unsigned arithmetic.
    uint64_t z = a + 0x9e3779b97f4a7c15ull * (b + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

void RandomStream::Bind(const Component& owner) {
    _random = owner.engine().streams().Take(RandomStreams::KeyOf(owner));
    _bound = true;
}

Random& RandomStream::operator*() {
    if (!_bound)
        throw std::logic_error("a level random stream was drawn from before its owner woke");
    return _random;
}

}  // namespace engine
