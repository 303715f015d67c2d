/*
 * Folds the state of a frame into one 64-bit hash and turns that hash into text and back.
 * StateDigest feeds a single running hash with the frame number, then the level's counters, then
 * the collider poses. Each step depends on the ones before, so changing the order, the width or
 * the number of the words changes the digests, and those already recorded no longer match.
 */
#include "app/StateDigest.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelProgress.h"

namespace app {

namespace {

// 64-bit FNV-1a over whole words, low byte first, which every target reads alike.
class Fnv {
public:
    void Add(uint64_t word) {
        // Shifting picks the bytes by value, so the machine's own byte order does not matter.
        for (int i = 0; i < 8; ++i) {
            _h ^= (word >> (8 * i)) & 0xff;
            _h *= 0x100000001b3ull;
        }
    }
    // memcpy, not std::bit_cast: the browser build's C++ library has none yet.
    void Add(float f) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        // Widened to a full word: 1.0f has the bits 0x3f800000 and enters as 00 00 80 3f and four
        // zero bytes. 0.0f and -0.0f differ here although they compare equal.
        Add(static_cast<uint64_t>(bits));
    }
    void Add(engine::Vec3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    uint64_t Value() const { return _h; }

private:
    uint64_t _h = 0xcbf29ce484222325ull;
};

void AddLevel(Fnv& h) {
    const game::LevelProgress* progress = game::LevelProgress::main.Get();
    // Without a LevelProgress, -1 enters as a word of all ones, so five words are added here in
    // either case.
    h.Add(static_cast<uint64_t>(progress ? progress->Score() : -1));
    h.Add(static_cast<uint64_t>(game::LevelProgress::Coins()));
    const game::LevelManager* level = game::LevelManager::main.Get();
    // Two flags in one word: started and playing gives 1 + 2 = 3, and 4, beyond their reach, means
    // no manager.
    h.Add(static_cast<uint64_t>(level ? level->IsLevelStarted() + 2 * level->IsLevelPlaying() : 4));
    h.Add(static_cast<uint64_t>(level ? level->BounceCountLeft() : -1));
    h.Add(level ? level->LevelTime() : -1.0f);
}

// In the scene's creation order, which a replay of the same game repeats.
void AddPoses(Fnv& h, engine::Engine& engine) {
    uint64_t count = 0;
    for (engine::Collider* c : engine.scene().FindAllOfType<engine::Collider>()) {
        const engine::Transform& t = c->transform();
        h.Add(t.Position());
        const engine::Quat q = t.Rotation();
        h.Add(q.x);
        h.Add(q.y);
        h.Add(q.z);
        h.Add(q.w);
        ++count;
    }
    // The count closes the list, so even a scene without colliders adds a word.
    h.Add(count);
}

}  // namespace

uint64_t StateDigest(engine::Engine& engine) {
    Fnv h;
    h.Add(static_cast<uint64_t>(engine.time().frame));
    AddLevel(h);
    AddPoses(h, engine);
    return h.Value();
}

std::string FormatDigest(uint64_t digest) {
    // Sixteen digits and the terminating zero; 255 becomes 00000000000000ff.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(digest));
    return buf;
}

std::optional<uint64_t> ParseDigest(std::string_view hex) {
    uint64_t value = 0;
    const char* end = hex.data() + hex.size();
    auto [stop, ec] = std::from_chars(hex.data(), end, value, 16);
    // from_chars takes shorter numbers and stops quietly at the first character that is no digit,
    // so the length and the stopping point are checked too. Sixteen hex digits cannot overflow the
    // value.
    if (hex.size() != 16 || ec != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

}  // namespace app
