// The index of a file's ids: every id finds its own value, whatever the table grew through,
// and a second object with a taken id is refused without disturbing the first.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/IdIndex.h"

namespace {

using engine::data::IdIndex;

TEST(IdIndex, FindsEveryIdAfterGrowingAndRefusesTakenOnes) {
    // Ids kept alive here, as the parsed file keeps them for the loader.
    std::vector<std::string> ids;
    for (int i = 0; i < 5000; ++i)
        ids.push_back("o" + std::to_string(i));
    ids.push_back("");  // empty text is still an id to the index
    ids.push_back("an id longer than any short-string buffer keeps inline");
    struct {
        const char* what;
        size_t reserved;
    } cases[] = {{"never reserved", 0}, {"reserved too little", 10}, {"reserved enough", 6000}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        IdIndex index;
        index.Reserve(c.reserved);
        EXPECT_EQ(index.Find("o0"), -1);
        for (size_t i = 0; i < ids.size(); ++i)
            ASSERT_TRUE(index.Insert(ids[i], static_cast<int>(i))) << ids[i];
        for (size_t i = 0; i < ids.size(); ++i)
            ASSERT_EQ(index.Find(ids[i]), static_cast<int>(i)) << ids[i];
        // The same text at another address is the same id.
        std::string again = "o42";
        EXPECT_FALSE(index.Insert(again, -7));
        EXPECT_EQ(index.Find(again), 42);
        for (const char* absent : {"o5000", "o-1", "O1", "o1 "})
            EXPECT_EQ(index.Find(absent), -1) << absent;
    }
}

}  // namespace
