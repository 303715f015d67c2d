// Objects and components of every size share the pool: live ones never overlap, whatever order
// they are freed and made in, and a scene made again after its unload reuses the memory the
// first one had instead of taking more.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/ObjectPool.h"
#include "support/World.h"

namespace {

using engine::ObjectPool;

TEST(ObjectPool, LiveBlocksOfMixedSizesNeverOverlap) {
    struct Live {
        unsigned char* p;
        size_t size;
        unsigned char mark;
    };
    std::vector<Live> live;
    std::mt19937 random(7);
    // Sizes in and around each size step, past the largest pooled size.
    std::uniform_int_distribution<size_t> size(1, 1100);
    auto intact = [](const Live& l) {
        for (size_t i = 0; i < l.size; ++i)
            if (l.p[i] != l.mark)
                return false;
        return true;
    };
    for (int step = 0; step < 20000; ++step) {
        if (!live.empty() && random() % 3 == 0) {
            size_t k = random() % live.size();
            ASSERT_TRUE(intact(live[k])) << live[k].size;
            ObjectPool::Free(live[k].p, live[k].size);
            live[k] = live.back();
            live.pop_back();
            continue;
        }
        Live l{nullptr, size(random), static_cast<unsigned char>(step)};
        l.p = static_cast<unsigned char*>(ObjectPool::Allocate(l.size));
        ASSERT_EQ(reinterpret_cast<uintptr_t>(l.p) % alignof(std::max_align_t), 0u);
        std::memset(l.p, l.mark, l.size);
        live.push_back(l);
    }
    for (const Live& l : live) {
        EXPECT_TRUE(intact(l)) << l.size;
        ObjectPool::Free(l.p, l.size);
    }
}

TEST(ObjectPool, AReloadedSceneReusesTheMemoryOfTheOneBefore) {
    testing_support::World world;
    auto build = [&world] {
        engine::Scene& scene = world.engine.ResetScene("Pool");
        for (int i = 0; i < 3000; ++i) {
            engine::GameObject* o = scene.CreateObject("o", nullptr, i % 2 == 0);
            o->transform().SetParent(i ? &scene.Objects()[0]->transform() : nullptr, false);
        }
    };
    build();
    const size_t blocks = ObjectPool::Blocks();
    for (int i = 0; i < 5; ++i)
        build();
    EXPECT_EQ(ObjectPool::Blocks(), blocks);
}

}  // namespace
