// Actions in scene data may run operations that run actions again. A loop among them (a button
// whose click clicks itself, two buttons clicking each other) is cut at a fixed depth with one
// error, instead of recursing until the stack runs out; chains that end run as written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/SceneFiles.h"
#include "engine/ui/Button.h"
#include "support/World.h"

using namespace engine;

namespace {

// Loads small button scenes whose click actions click further buttons, clicks the first one and
// counts how often the last one was clicked. Each case gives the scene as JSON, whether it loops,
// and the expected count. The click goes through the action lists of the scene data, while a
// listener added in code does the counting, so a click is counted even when its list is refused
// for depth. A loop must log one error per outer click, and a chain that ends must log none.
struct NestingCase {
    const char* name;
    const char* objects;  // the "objects" list of a scene file
    bool loops;
    int lastRuns;  // how often last's list ran: 16 lists deep, and the one refused past them
};

// googletest finds this overload by its argument's namespace and prints the case name; otherwise
// it would print the raw bytes of the struct.
void PrintTo(const NestingCase& c, std::ostream* os) {
    *os << c.name;
}

class ActionNesting : public testing::TestWithParam<NestingCase> {};

TEST_P(ActionNesting, LoopsStopOnceWithAnErrorAndChainsRunThrough) {
    testing_support::World world;
    std::vector<std::string> errors;
    ASSERT_TRUE(data::LoadFromString(world.engine, world.scene(),
                                     std::string(R"({"objects": )") + GetParam().objects + "}",
                                     "actions.json", errors))
        << testing::PrintToString(errors);
    int lastRan = 0;
    world.scene().Find("last")->GetComponent<Button>()->onClick.AddListener([&] { ++lastRan; });
    auto* first = world.scene().Find("first")->GetComponent<Button>();
    // The second round shows that the depth is back at zero after a cut. If any of it were left
    // over, the next click would stop earlier and lastRan would be smaller.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // A new capture for each round, so the errors of the first are not counted again in the
        // second.
        LogCapture log;
        lastRan = 0;
        first->Click();
        int stopped = 0;
        for (auto& line : log.Lines())
            stopped += line.text.find("actions stopped: they run each other more than 16 deep") !=
                       std::string::npos;
        // Exactly one, also where the list clicks twice: after the cut, the second calls waiting
        // at the outer levels must be dropped, or each would run into the limit and log again.
        EXPECT_EQ(stopped, GetParam().loops ? 1 : 0);
        EXPECT_EQ(lastRan, GetParam().lastRuns);
    }
}

// The first button's list is depth 1. If the last button clicks itself, its lists fill depths 2 to
// 16, which is 15 runs, and the refused click makes 16. With two buttons clicking each other, the
// last one has the even depths 2 to 16, so 8, and the refused click falls on the first. The chain
// reaches the last button once, at depth 3.
INSTANTIATE_TEST_SUITE_P(Actions, ActionNesting,
                         testing::Values(NestingCase{"ButtonClicksItself", R"([
          {"id": "first", "components": [{"type": "Button", "fields": {"onClick": [
             {"target": "last", "component": "Button", "operation": "Click"}]}}]},
          {"id": "last", "components": [{"type": "Button", "fields": {"onClick": [
             {"target": "last", "component": "Button", "operation": "Click"}]}}]}])",
                                                     true, 16},
                                         NestingCase{"ButtonClicksItselfTwice", R"([
          {"id": "first", "components": [{"type": "Button", "fields": {"onClick": [
             {"target": "last", "component": "Button", "operation": "Click"}]}}]},
          {"id": "last", "components": [{"type": "Button", "fields": {"onClick": [
             {"target": "last", "component": "Button", "operation": "Click"},
             {"target": "last", "component": "Button", "operation": "Click"}]}}]}])",
                                                     true, 16},
                                         NestingCase{"TwoButtonsClickEachOther", R"([
          {"id": "first", "components": [{"type": "Button", "fields": {"onClick": [
             {"target": "last", "component": "Button", "operation": "Click"}]}}]},
          {"id": "last", "components": [{"type": "Button", "fields": {"onClick": [
             {"target": "first", "component": "Button", "operation": "Click"}]}}]}])",
                                                     true, 8},
                                         NestingCase{"ChainOfThreeEnds", R"([
          {"id": "first", "components": [{"type": "Button", "fields": {"onClick": [
             {"target": "middle", "component": "Button", "operation": "Click"}]}}]},
          {"id": "middle", "components": [{"type": "Button", "fields": {"onClick": [
             {"target": "last", "component": "Button", "operation": "Click"}]}}]},
          {"id": "last", "components": [{"type": "Button"}]}])",
                                                     false, 1}),
                         [](const testing::TestParamInfo<NestingCase>& info) {
                             // The name becomes part of the test's name, so case names must be
                             // unique and made of letters and digits.
                             return std::string(info.param.name);
                         });

}  // namespace
