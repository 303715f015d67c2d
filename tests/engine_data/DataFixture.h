#pragma once
// A world whose assets root is the test data folder, with helpers that load files and fail the
// test with the loader's messages.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/SceneDump.h"
#include "engine/data/SceneFiles.h"
#include "support/World.h"

namespace data_test {

class DataTest : public ::testing::Test {
protected:
    DataTest() { engine::data::SetAssetsRoot(world.engine, NAILRUSH_TEST_DATA); }

    // Loads a file of the data folder into the current scene; the test fails on any problem.
    void Load(const std::string& file) {
        std::vector<std::string> errors;
        bool ok = engine::data::LoadFile(world.engine, world.scene(), file, errors);
        EXPECT_TRUE(ok) << Joined(errors);
        EXPECT_TRUE(errors.empty()) << Joined(errors);
    }

    engine::GameObject* Object(const std::string& name) {
        for (auto& o : world.scene().Objects())
            if (o->name == name && !o->IsDestroyed())
                return o.get();
        ADD_FAILURE() << "no object " << name;
        return nullptr;
    }

    static std::string Joined(const std::vector<std::string>& lines) {
        std::string out;
        for (auto& l : lines)
            out += l + "\n";
        return out;
    }

    testing_support::World world;
};

}  // namespace data_test
