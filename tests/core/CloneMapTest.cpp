// The map from a cloned hierarchy's originals to their copies: filled in any order, found
// before and after it is sorted, and nothing found for what is not part of the copy.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Handle.h"

using namespace engine;

namespace {

struct Thing : Trackable {};

TEST(CloneMapTest, FindsEachCopySortedOrNotAndNothingElse) {
    std::vector<std::unique_ptr<Thing>> originals, copies;
    for (int i = 0; i < 40; ++i) {
        originals.push_back(std::make_unique<Thing>());
        copies.push_back(std::make_unique<Thing>());
    }
    Thing stranger;
    CloneMap map;
    // Added out of address order, as a hierarchy's objects and components come.
    for (size_t i = 0; i < originals.size(); ++i) {
        const size_t at = (i * 17) % originals.size();
        map.Add(originals[at].get(), copies[at].get());
    }
    for (bool sealed : {false, true}) {
        if (sealed)
            map.Seal();
        for (size_t i = 0; i < originals.size(); ++i)
            EXPECT_EQ(map.Find(originals[i].get()), copies[i].get()) << i << " sealed " << sealed;
        EXPECT_EQ(map.Find(&stranger), nullptr);
        EXPECT_EQ(map.Find(copies[0].get()), nullptr);  // a copy is not an original
        EXPECT_EQ(map.Find(nullptr), nullptr);
    }
    CloneMap empty;
    empty.Seal();
    EXPECT_EQ(empty.Find(originals[0].get()), nullptr);
}

}  // namespace
