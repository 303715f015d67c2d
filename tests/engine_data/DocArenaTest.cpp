// A load's document takes its nodes from the load's arena: it must read exactly as nlohmann's
// own JSON does, and values from the heap or from an outer arena must go back where they came
// from whatever arena is open when they die.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/SceneJson.h"

namespace {

using engine::data::DocArena;
using engine::data::SceneJson;

TEST(DocArena, ADocumentReadsAsPlainJsonDoes) {
    // Keys in order, the last of a repeated key kept, numbers and nesting as parsed.
    const std::string text =
        R"({"b": 1, "a": {"z": [1, 2.5, "x"], "y": null}, "b": 3, "c": -7, "d": 18446744073709551615})";
    const DocArena arena;
    SceneJson doc = SceneJson::parse(text);
    nlohmann::json plain = nlohmann::json::parse(text);
    EXPECT_EQ(doc.dump(), plain.dump());
    std::string keys;
    for (auto& [key, value] : doc.items())
        keys += key;
    EXPECT_EQ(keys, "abcd");
    EXPECT_EQ(nlohmann::json(doc), plain) << "converts to plain JSON and back unchanged";
    EXPECT_EQ(SceneJson(plain), doc);
}

TEST(DocArena, ValuesGoBackWhereTheyCameFrom) {
    SceneJson fromHeap = SceneJson::parse(R"({"list": [1, 2, 3]})");
    {
        const DocArena outer;
        // Its list outgrows the first blocks several times over.
        SceneJson big = SceneJson::array();
        for (int i = 0; i < 20000; ++i)
            big.push_back({{"id", "object " + std::to_string(i)}, {"at", {i, 0, 0}}});
        {
            const DocArena inner;
            SceneJson nested = SceneJson::parse(R"({"objects": [{"id": "a"}]})");
            fromHeap = nullptr;  // a heap value dies while two arenas are open
            big.erase(big.begin(), big.begin() + 10000);  // outer arena's nodes, inner open
            EXPECT_EQ(nested["objects"][0]["id"], "a");
        }
        EXPECT_EQ(big.size(), 10000u);
        EXPECT_EQ(big[0]["id"], "object 10000");
        EXPECT_EQ(big.back()["at"][0], 19999);
    }
    // With every arena closed, values use the heap again.
    SceneJson after = SceneJson::parse(R"([1, {"a": 2}])");
    EXPECT_EQ(after[1]["a"], 2);
}

}  // namespace
