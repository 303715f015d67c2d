// "save": the edited values go into the scene file they came from, in place; the rest of the
// file stays byte for byte, and the file loads again to the scene as edited.
#include "engine/tools/SceneSave.h"

#include <gtest/gtest.h>

#include "ToolTypes.h"
#include "engine/data/SceneDump.h"
#include "engine/data/SceneFiles.h"
#include "support/TestFiles.h"
#include "support/World.h"

namespace {

using engine::test::ReadText;
using engine::test::WriteText;
using nlohmann::json;
using tools_test::Spring;

// Two objects with one name path (told apart by their order), a component without fields, an
// empty fields object, and a layout no JSON writer would make.
const std::string kScene = R"({"objects": [
  {"id": "rig"},
  {"id": "a", "name": "Coil", "parent": "rig",
   "components": [{"type": "Spring", "fields": {"stiffness":   2.5,
                                                 "coils": 3}},
                  {"type": "Spring"}]},
  {"id": "b", "name": "Coil", "parent": "rig", "components": [ {"type": "Spring", "fields": {}} ]}
]}
)";

class SceneSaveTest : public engine::test::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        std::filesystem::create_directories(_dir / "scenes");
        WriteText(File(), kScene);
        engine::data::InstallSceneLoader(world.engine, _dir.string());
        world.engine.SetSceneList({{"S", "scenes/s.json"}});
        ASSERT_TRUE(world.engine.LoadSceneNow(0));
    }
    std::filesystem::path File() const { return _dir / "scenes/s.json"; }
    // The Spring components of the objects named `name`, in scene order.
    std::vector<Spring*> Springs(const std::string& name) {
        std::vector<Spring*> out;
        for (const auto& o : world.scene().Objects())
            if (o->name == name)
                for (Spring* s : o->GetComponents<Spring>())
                    out.push_back(s);
        return out;
    }
    void Edit(Spring* s, const std::string& field, const json& value) {
        std::vector<std::string> errors;
        ASSERT_TRUE(edits.Set(*s, field, value, errors));
    }

    testing_support::World world;
    engine::tools::FieldEdits edits;
};

TEST_F(SceneSaveTest, OnlyTheEditedValuesChangeAndTheFileLoadsToTheEditedScene) {
    const std::vector<Spring*> springs = Springs("Coil");
    ASSERT_EQ(springs.size(), 3u);
    Edit(springs[0], "stiffness", 0.35f);
    Edit(springs[1], "coils", 5);
    Edit(springs[2], "loose", true);
    Edit(springs[2], "anchor", json::array({0, 1.5f, 0}));

    const engine::tools::SaveResult result = engine::tools::SaveEdits(world.engine, edits.Live());
    EXPECT_TRUE(result.problems.empty()) << result.problems.front();
    EXPECT_EQ(result.saved, 4);
    EXPECT_EQ(result.files, std::vector<std::string>{"scenes/s.json"});

    std::string expected = kScene;
    auto change = [&](const std::string& from, const std::string& to) {
        const size_t at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, from.size(), to);
    };
    change("2.5", "0.35");
    change("{\"type\": \"Spring\"}", "{\"type\": \"Spring\", \"fields\": {\"coils\": 5}}");
    change("\"fields\": {}", "\"fields\": {\"loose\": true, \"anchor\": [0, 1.5, 0]}");
    EXPECT_EQ(ReadText(File()), expected);

    const json live = engine::data::DumpScene(world.scene());
    ASSERT_TRUE(world.engine.LoadSceneNow(0));
    EXPECT_EQ(engine::data::DumpScene(world.scene()), live);
}

TEST_F(SceneSaveTest, WhatHasNoPlaceInTheFileIsNotSavedAndSaysWhy) {
    Spring* made = nullptr;
    world.Build([&] { made = world.Create("Made")->AddComponent<Spring>(); });
    Spring* second = nullptr;
    // A component added at run time to an object the file has: not the file's either.
    world.Build([&] { second = Springs("Coil")[2]->gameObject().AddComponent<Spring>(); });
    Edit(made, "coils", 7);
    Edit(second, "coils", 8);
    Edit(Springs("Coil")[0], "coils", 9);

    const engine::tools::SaveResult result = engine::tools::SaveEdits(world.engine, edits.Live());
    EXPECT_EQ(result.saved, 1);
    ASSERT_EQ(result.problems.size(), 2u);
    EXPECT_NE(result.problems[0].find("'Made' is not in scenes/s.json"), std::string::npos)
        << result.problems[0];
    EXPECT_NE(result.problems[1].find("Spring of 'rig/Coil' is not in"), std::string::npos)
        << result.problems[1];
    EXPECT_NE(ReadText(File()).find("\"coils\": 9"), std::string::npos);
}

TEST_F(SceneSaveTest, AFileThatNoLongerMatchesIsLeftAlone) {
    Edit(Springs("Coil")[0], "coils", 4);
    const std::string changed = R"({"objects": [{"id": "rig"}, {"id": "Coil", "parent": "rig"}]})";
    WriteText(File(), changed);
    const engine::tools::SaveResult result = engine::tools::SaveEdits(world.engine, edits.Live());
    EXPECT_EQ(result.saved, 0);
    EXPECT_EQ(result.problems.size(), 1u);
    EXPECT_EQ(ReadText(File()), changed);
}

}  // namespace
