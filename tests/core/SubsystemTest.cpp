/*
 * Checks that an Engine holds one subsystem of each type and calls the hooks of its modules in a
 * fixed order. The test types write to a shared journal, which the fixture points at its own log,
 * so a whole run is compared as one list. Destructors write there too, so an Engine holding such
 * modules has to be gone before the fixture is.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/EngineModule.h"

using namespace engine;

namespace {

std::vector<std::string>* journal = nullptr;

// Each N makes a separate type, so one engine can hold several of these side by side.
template <int N>
struct Step : EngineModule {
    void OnLateFrame(Engine&) override { journal->push_back("late " + std::to_string(N)); }
    void OnAdded(Engine&) override { journal->push_back("added " + std::to_string(N)); }
    void OnRemoved(Engine&) override { journal->push_back("removed " + std::to_string(N)); }
    ~Step() override { journal->push_back("gone " + std::to_string(N)); }
};

struct Counter : Subsystem {
    int value = 0;
};

// A component that still reaches a subsystem while its scene is torn down.
class Reader : public Component {
    ENGINE_COMPONENT(Reader)
public:
    void OnDestroy() override {
        // Find gives null once the module is gone, so the line logged tells whether the scene or
        // the module went first.
        journal->push_back(engine().Find<Step<1>>() ? "read in destroy" : "missing in destroy");
    }
};

struct SubsystemTest : ::testing::Test {
    std::vector<std::string> log;
    SubsystemTest() { journal = &log; }
    ~SubsystemTest() override { journal = nullptr; }
};

TEST_F(SubsystemTest, OneOfEachTypeHandedOutByTypeAndAMissingOneIsAnError) {
    Engine e;
    EXPECT_EQ(e.Find<Counter>(), nullptr);
    EXPECT_THROW(e.Get<Counter>(), std::logic_error);
    e.GetOrAdd<Counter>().value = 3;
    EXPECT_EQ(e.Get<Counter>().value, 3);
    EXPECT_EQ(&e.GetOrAdd<Counter>(), e.Find<Counter>());
    EXPECT_THROW(e.Add<Counter>(), std::logic_error);
    EXPECT_TRUE(e.Modules().empty()) << "a plain subsystem has no frame hooks";
    e.Remove<Counter>();
    EXPECT_EQ(e.Find<Counter>(), nullptr);
    e.Remove<Counter>();  // nothing left to remove
}

TEST_F(SubsystemTest, ModulesRunInTheOrderAddedAndGoNewestFirstAfterTheScene) {
    {
        // The inner scope destroys the engine before the log is compared, so the teardown lines
        // are in it. Step 2 is added before step 1 to tell order of adding from order of number.
        Engine e;
        e.Add<Step<2>>();
        e.Add<Step<1>>();
        e.ResetScene().CreateObject("reader")->AddComponent<Reader>();
        e.Tick(0.02f);
        e.Remove<Step<2>>();
        e.Tick(0.02f);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"added 2", "added 1", "late 2", "late 1", "removed 2",
                                             "gone 2", "late 1", "read in destroy", "removed 1",
                                             "gone 1"}));
}

}  // namespace
