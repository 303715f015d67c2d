#pragma once
// The shipped level as the game runs it headless (user interface, physics, silent audio), with
// settings and reports kept in a folder of the test's own (each test a fresh install), and every
// game event counted.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/RectTransform.h"
#include "game/core/EventTrace.h"
#include "game/level/GameSettings.h"
#include "soak/HeadlessLevel.h"

namespace shipped_scene {

class EventCounter : public game::EventTrace {
public:
    EventCounter() { game::EventTrace::SetActive(this); }
    ~EventCounter() override { game::EventTrace::SetActive(nullptr); }
    void OnEvent(const char*, const char* name, const std::vector<std::string>&) override {
        ++counts[name];
    }
    int operator[](const std::string& name) const {
        auto it = counts.find(name);
        return it == counts.end() ? 0 : it->second;
    }
    std::map<std::string, int> counts;
};

class ShippedScene : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() /
               ("nailrush_shipped_" + std::to_string(::getpid()));
        std::filesystem::create_directories(_dir);
        setenv("NAILRUSH_CONFIG_DIR", _dir.c_str(), 1);
        setenv("NAILRUSH_DATA_DIR", _dir.c_str(), 1);
        // The switches and their store are the process's: without this, a switch one test
        // flipped would greet the next as the player's choice, read from a folder now gone.
        game::GameSettings::ForgetForRelaunch();
        ASSERT_TRUE(run.Load());
    }
    void TearDown() override {
        game::GameSettings::ForgetForRelaunch();
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }

    engine::GameObject* Find(const std::string& name, bool activeOnly = true) {
        for (const auto& o : run.engine.scene().Objects())
            if (o->name == name && !o->IsDestroyed() && (!activeOnly || o->ActiveInHierarchy()))
                return o.get();
        return nullptr;
    }
    // The centre of a canvas element, in the logical pixels pointer events use.
    engine::Vec2 CentreOf(const std::string& name) {
        engine::GameObject* o = Find(name);
        EXPECT_NE(o, nullptr) << name;
        auto* rt = o ? dynamic_cast<engine::RectTransform*>(&o->transform()) : nullptr;
        return rt ? rt->ScreenRect().Center() : engine::Vec2{};
    }
    void Tap(engine::Vec2 at, int holdFrames = 1) {
        run.Tick({{engine::PointerEvent::Kind::Down, at}});
        for (int i = 1; i < holdFrames; ++i)
            run.Tick();
        run.Tick({{engine::PointerEvent::Kind::Up, at}});
    }
    void TickSeconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / run.frameDt); ++i)
            run.Tick();
    }

    std::filesystem::path _dir;
    EventCounter events;
    headless_level::HeadlessLevel run{3};
};

}  // namespace shipped_scene
