// Every value of a good file replaced by a value of each other JSON type: the loader must
// answer each variant with success or with messages, never crash or throw, and a variant that
// fails must leave the scene as it was. A cheap stand-in for a fuzzer over the format.
#include <fstream>

#include "DataFixture.h"
#include "TestComponents.h"

namespace data_test {
namespace {

using nlohmann::json;

TEST_F(DataTest, EveryValueOfAnotherTypeIsAnsweredWithoutCrashing) {
    std::ifstream in(std::string(NAILRUSH_TEST_DATA) + "/rich.json");
    const json source = json::parse(in);
    const json replacements[] = {nullptr, "x", 1.5, -7, json::array(), json::object(), true};
    json flat = source.flatten();  // leaves only; containers are covered through their leaves
    std::vector<json::json_pointer> pointers;
    for (auto& [path, value] : flat.items())
        pointers.emplace_back(path);
    // Whole lists and objects too, by cutting a leaf's pointer back one step.
    for (size_t i = 0, n = pointers.size(); i < n; ++i)
        if (!pointers[i].parent_pointer().empty())
            pointers.push_back(pointers[i].parent_pointer());

    int failures = 0;
    for (auto& pointer : pointers) {
        for (const json& r : replacements) {
            json variant = source;
            variant[pointer] = r;
            engine::Scene& scene = world.engine.ResetScene("Variant");
            std::vector<std::string> errors;
            bool ok = false;
            EXPECT_NO_THROW(ok = engine::data::LoadFromString(world.engine, scene, variant.dump(),
                                                              "variant.json", errors))
                << pointer.to_string() << " = " << r.dump();
            if (!ok) {
                ++failures;
                EXPECT_FALSE(errors.empty()) << pointer.to_string();
                EXPECT_EQ(scene.ObjectCount(), 0u) << pointer.to_string();
            }
        }
    }
    EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace data_test
