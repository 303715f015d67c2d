// A loaded action is bound to the component and operation its names found at load. While that
// component lives the call runs on it; once it is gone the call does what the names say now
// (another component of the type, or a report and nothing), as a list written in code does.
#include "DataFixture.h"
#include "TestComponents.h"

#include "engine/core/Log.h"

namespace data_test {
namespace {

constexpr const char* kScene = R"({"objects": [
    {"id": "a", "name": "a", "components": [{"type": "Probe"}]},
    {"id": "b", "name": "b", "components": [{"type": "Probe", "fields": {
        "onHit": [{"target": "a", "component": "Probe", "operation": "Ping"}],
        "onToggle": [{"target": "a", "component": "Probe", "operation": "SetToggle"}]}}]}]})";

class BoundActions : public DataTest {
protected:
    void SetUp() override {
        std::vector<std::string> errors;
        ASSERT_TRUE(engine::data::LoadFromString(world.engine, world.scene(), kScene,
                                                 "actions.json", errors))
            << Joined(errors);
        a = Object("a");
        caller = Object("b")->GetComponent<Probe>();
    }
    engine::GameObject* a = nullptr;
    Probe* caller = nullptr;
};

TEST_F(BoundActions, LoadBindsEachCallToTheComponentItNames) {
    Probe* target = a->GetComponent<Probe>();
    ASSERT_EQ(caller->onHit.calls.size(), 1u);
    EXPECT_EQ(caller->onHit.calls[0].bound.Get(), target);
    EXPECT_NE(caller->onHit.calls[0].op, nullptr);
    EXPECT_NE(caller->onToggle.calls[0].op, nullptr);

    caller->onHit.Invoke();
    caller->onToggle.Invoke(true);
    EXPECT_EQ(target->pings, 1);
    EXPECT_TRUE(target->lastToggle);
    EXPECT_EQ(caller->pings, 0);
}

TEST_F(BoundActions, AGoneComponentFallsBackToWhatTheNamesFindNow) {
    engine::LogCapture log;
    world.scene().Destroy(a->GetComponent<Probe>());
    caller->onHit.Invoke();
    EXPECT_EQ(log.Count("action skipped: 'a' has no Probe"), 1);

    Probe* standIn = a->AddComponent<Probe>();
    caller->onHit.Invoke();
    EXPECT_EQ(standIn->pings, 1);

    world.scene().Destroy(a);
    caller->onHit.Invoke();
    EXPECT_EQ(log.Count("action Probe.Ping skipped: its target object is gone"), 1);
    EXPECT_EQ(standIn->pings, 1);
}

// A copy of the caller calls what the file wired up, not the callbacks code added to the original.
TEST_F(BoundActions, ACopyKeepsTheCallsAndLeavesCodeCallbacksBehind) {
    int heard = 0;
    caller->onHit.AddListener([&] { ++heard; });
    engine::GameObject* copy = world.scene().Instantiate(caller->gameObject());
    ASSERT_NE(copy, nullptr);
    copy->GetComponent<Probe>()->onHit.Invoke();
    EXPECT_EQ(a->GetComponent<Probe>()->pings, 1);
    EXPECT_EQ(heard, 0);
}

}  // namespace
}  // namespace data_test
