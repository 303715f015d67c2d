// Edits made through the tuning panels: within a field's range they take, outside it they are
// refused and leave the field as it was; a revert puts back the value before the first edit.
#include "engine/tools/FieldEdits.h"

#include <gtest/gtest.h>

#include "ToolTypes.h"
#include "support/World.h"

namespace {

using nlohmann::json;
using tools_test::Spring;

class FieldEditsTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Build([&] { spring = world.Create("Spring")->AddComponent<Spring>(); });
    }
    testing_support::World world;
    Spring* spring = nullptr;
    engine::tools::FieldEdits edits;
    std::vector<std::string> errors;
};

TEST_F(FieldEditsTest, AValueOutsideTheFieldsRangeIsRefusedAndChangesNothing) {
    struct Case {
        const char* field;
        json value;
    };
    const Case refused[] = {
        {"stiffness", 0.0f},  // the range excludes 0
        {"stiffness", 100.5f},
        {"coils", 0},
        {"coils", 21},
        {"coils", "three"},  // not the field's kind
        {"anchor", json::array({1, 2})},
        {"nosuch", 1},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
        errors.clear();
        EXPECT_FALSE(edits.Set(*spring, c.field, c.value, errors));
        EXPECT_FALSE(errors.empty());
    }
    EXPECT_EQ(spring->stiffness, 2);
    EXPECT_EQ(spring->coils, 3);
    EXPECT_EQ(spring->anchor, engine::Vec3());
    EXPECT_TRUE(edits.Empty());
    // The ends of the range are in it.
    EXPECT_TRUE(edits.Set(*spring, "stiffness", 100.0f, errors));
    EXPECT_TRUE(edits.Set(*spring, "coils", 20, errors));
    EXPECT_EQ(spring->stiffness, 100);
    EXPECT_EQ(spring->coils, 20);
}

TEST_F(FieldEditsTest, RevertPutsBackTheValueBeforeTheFirstEdit) {
    ASSERT_TRUE(edits.Set(*spring, "stiffness", 5.0f, errors));
    ASSERT_TRUE(edits.Set(*spring, "stiffness", 7.0f, errors));
    ASSERT_TRUE(edits.Set(*spring, "loose", true, errors));
    ASSERT_EQ(edits.Live().size(), 2u);
    EXPECT_EQ(edits.Live()[0].original, 2.0f);
    EXPECT_EQ(edits.Live()[0].value, 7.0f);

    EXPECT_TRUE(edits.Revert(*spring, "stiffness"));
    EXPECT_EQ(spring->stiffness, 2);
    EXPECT_FALSE(edits.IsEdited(*spring, "stiffness"));
    EXPECT_FALSE(edits.Revert(*spring, "stiffness"));
    EXPECT_TRUE(spring->loose);
    // Setting a field back by hand is no edit either.
    ASSERT_TRUE(edits.Set(*spring, "loose", false, errors));
    EXPECT_TRUE(edits.Empty());
}

TEST_F(FieldEditsTest, EditsOfAComponentThatIsGoneAreDropped) {
    ASSERT_TRUE(edits.Set(*spring, "coils", 4, errors));
    world.scene().Destroy(&spring->gameObject());
    world.Tick();
    EXPECT_TRUE(edits.Live().empty());
}

}  // namespace
