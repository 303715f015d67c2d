#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Core.h"
#include "support/World.h"

using namespace engine;

namespace {

class Widget : public Component {
    ENGINE_COMPONENT(Widget)
};

namespace other {
// A second type that takes the same name, as a second module might by mistake.
class Widget : public Component {
    ENGINE_COMPONENT(Widget)
};
}  // namespace other

TEST(ComponentRegistryTest, ASecondTypeOfATakenNameIsRefusedAndTheFirstStays) {
    ComponentRegistry types;
    types.Register<Widget>();
    EXPECT_THROW(types.Register<other::Widget>(), std::logic_error);
    EXPECT_THROW(types.Register<Widget>(), std::logic_error);
    Widget mine;
    other::Widget theirs;
    const ComponentType* found = types.Find("Widget");
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->accepts(&mine));
    EXPECT_FALSE(found->accepts(&theirs));
}

TEST(ComponentRegistryTest, EachEngineHasItsOwnTypesAndKnowsItsTransforms) {
    testing_support::World game;  // every type a game scene may name
    Engine bare;
    EXPECT_NE(bare.Types().Find("Transform"), nullptr);
    EXPECT_NE(bare.Types().Find("RectTransform"), nullptr);
    EXPECT_EQ(bare.Types().Find("Hammer"), nullptr);
    EXPECT_NE(game.engine.Types().Find("Hammer"), nullptr);
    bare.Types().Register<Widget>();
    EXPECT_EQ(game.engine.Types().Find("Widget"), nullptr);
}

class Gadget : public Component {
    ENGINE_COMPONENT(Gadget)
};

// Cloning makes each copy through CreateLike, which remembers the type found for each C++
// type: a copy is of the type registered under the original's name, and a type that was not
// registered yet when first asked for is found once it is.
TEST(ComponentRegistryTest, CreateLikeMakesTheTypeRegisteredUnderTheName) {
    ComponentRegistry types;
    types.Register<Widget>();
    Widget mine;
    other::Widget theirs;
    Gadget gadget;
    for (int round = 0; round < 2; ++round) {
        std::unique_ptr<Component> copy = types.CreateLike(mine);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(dynamic_cast<Widget*>(copy.get()), nullptr);
        // Named alike, so made as the registered one (as a lookup by name always did).
        copy = types.CreateLike(theirs);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(dynamic_cast<Widget*>(copy.get()), nullptr);
        EXPECT_EQ(types.CreateLike(gadget), nullptr);
    }
    types.Register<Gadget>();
    std::unique_ptr<Component> copy = types.CreateLike(gadget);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(dynamic_cast<Gadget*>(copy.get()), nullptr);
}

}  // namespace
