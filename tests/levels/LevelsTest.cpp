// The shipped run of levels: what the level list sets reaches the components, every listed level
// and the rule's levels past the list play to a panel, and difficulty rises in waves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/FieldAccess.h"
#include "engine/data/LevelList.h"
#include "engine/data/SceneFiles.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/ui/UiModule.h"
#include "game/GameTypes.h"
#include "game/autoplay/LevelRun.h"

namespace {

using nlohmann::json;

engine::data::LevelList ShippedList() {
    engine::data::LevelList list;
    std::vector<std::string> errors;
    EXPECT_TRUE(list.Load(NAILRUSH_ASSETS, "levels/levels.json", errors)) << errors[0];
    return list;
}

// Level `level` loaded as a run loads it, to read what its components were given.
struct LoadedLevel {
    engine::Engine engine;
    bool ok = false;
    explicit LoadedLevel(int level) {
        game::RegisterSceneTypes(engine.Types());
        engine.Add<engine::UiModule>();
        engine.Add<engine::PhysicsModule>();
        engine::data::InstallSceneLoader(engine, NAILRUSH_ASSETS);
        auto list = ShippedList();
        engine::data::SetOverrides(engine, list.OverridesFor(level));
        engine.SetSceneList({{"Level", list.Scene()}});
        ok = engine.LoadSceneNow(0);
    }
    ~LoadedLevel() { engine.ResetScene("Empty", -1); }

    // The value of a described float, int or string field of the first such component.
    template <class T>
    T Field(const std::string& object, const std::string& type, const std::string& field) {
        for (auto& o : engine.scene().Objects()) {
            if (o->name != object)
                continue;
            for (auto& c : o->Components()) {
                if (c->TypeName() != type)
                    continue;
                auto slots = engine::CollectFields(*c);
                if (const engine::FieldSlot* slot = engine::FindField(slots, field))
                    return *static_cast<const T*>(slot->member);
            }
        }
        ADD_FAILURE() << "no " << type << "." << field << " on " << object;
        return T{};
    }
};

// What the list says for a field of the scene at a level: the last override of it that applies.
json Listed(const engine::data::LevelList& list, int level, const std::string& field) {
    json v;
    for (auto& o : list.OverridesFor(level))
        if (o.field == field)
            v = o.value;
    return v;
}

TEST(Levels, ALevelsValuesReachItsComponents) {
    auto list = ShippedList();
    for (int level : {1, 8, 20, list.Listed() + 3, engine::data::kMaxLevel}) {
        SCOPED_TRACE("level " + std::to_string(level));
        LoadedLevel loaded(level);
        ASSERT_TRUE(loaded.ok);
        json speed = Listed(list, level, "_metresPerSecond");
        EXPECT_FLOAT_EQ(loaded.Field<float>("Track", "BlockMover", "_metresPerSecond"),
                        speed.is_null() ? 1.0f : speed.get<float>());
        json springs = Listed(list, level, "_bounceCountLeft");
        EXPECT_EQ(loaded.Field<int>("Level", "LevelManager", "_bounceCountLeft"),
                  springs.is_null() ? 3 : springs.get<int>());
        EXPECT_EQ(loaded.Field<std::string>("LevelText", "Text", "text"),
                  "LEVEL " + std::to_string(level));
        // A template's override reaches the nails the level spawns from it, and the gauge.
        std::vector<std::string> errors;
        auto* nail = engine::data::LoadTemplate(loaded.engine, "templates/nail.json", errors);
        ASSERT_NE(nail, nullptr);
        json force = Listed(list, level, "_goodForce");
        float expected = force.is_null() ? 0.45f : force.get<float>();
        float got = 0;
        for (auto& c : nail->Components())
            if (std::string(c->TypeName()) == "HittableWithForce")
                got = *static_cast<float*>(
                    engine::FindField(engine::CollectFields(*c), "_goodForce")->member);
        EXPECT_FLOAT_EQ(got, expected);
    }
}

TEST(Levels, PastTheListEveryValueStaysInsideItsRule) {
    auto list = ShippedList();
    ASSERT_GE(list.Listed(), 20);
    ASSERT_FALSE(list.Rise().empty());
    for (const auto& rule : list.Rise()) {
        SCOPED_TRACE(rule.target.field);
        double first = rule.ValueAt(list.Listed() + 1, list.Listed());
        double last = rule.ValueAt(engine::data::kMaxLevel, list.Listed());
        for (int n = list.Listed() + 1; n <= engine::data::kMaxLevel; ++n) {
            double v = rule.ValueAt(n, list.Listed());
            ASSERT_TRUE(v >= rule.min && v <= rule.max) << "level " << n << ": " << v;
        }
        EXPECT_NE(first, last) << "the rule must change its value over the run";
    }
}

// The built-in player plays every listed level and a few of the rule's to a panel: no level
// sticks, none fails to load, and none breaks on the way (a track too fast for its blocks logs
// an error and runs out of them). At 30 fps to keep it quick.
TEST(Levels, EveryLevelPlaysToAPanel) {
    auto list = ShippedList();
    std::vector<int> levels;
    for (int n = 1; n <= list.Listed() + 2; ++n)
        levels.push_back(n);
    for (int n : {30, 50, 100, engine::data::kMaxLevel})
        levels.push_back(n);
    for (int level : levels) {
        SCOPED_TRACE("level " + std::to_string(level));
        engine::LogCapture log;
        game::RunSettings s;
        s.assets = NAILRUSH_ASSETS;
        s.level = level;
        s.seed = 7;
        s.frame = 1 / 30.0f;
        game::LevelStats stats = game::PlayLevel(s);
        EXPECT_TRUE(stats.outcome == game::LevelStats::Outcome::Ended ||
                    stats.outcome == game::LevelStats::Outcome::Lost)
            << game::OutcomeName(stats.outcome);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0)
            << (log.Lines().empty() ? "" : log.Lines().back().text);
    }
}

}  // namespace
