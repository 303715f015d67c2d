// A field bound once reads the component's current value directly, and reads as missing when
// there is no such field of that type or the component has since been destroyed (its slot
// given to a new component included).
#include <gtest/gtest.h>

#include "game/autoplay/BoundField.h"
#include "game/hammer/HammerAnimator.h"
#include "game/targets/HittableWithForce.h"
#include "support/World.h"

using namespace engine;
using game::BoundField;
using testing_support::World;

TEST(BoundFieldTest, ReadsTheFieldAsItIsNowNotAsItWasWhenBound) {
    World w;
    game::HittableWithForce* h = nullptr;
    w.Build([&] { h = w.Create("Nail")->AddComponent<game::HittableWithForce>(); });
    // Bound before the field is set to 0.7, so a value copied at bind time would show up here as
    // the wrong number.
    BoundField<float> force;
    force.Bind(h, "_goodForce");
    h->SetGoodForce(0.7f);
    float out = 0;
    ASSERT_TRUE(force.Read(out));
    EXPECT_FLOAT_EQ(out, 0.7f);
}

TEST(BoundFieldTest, NoSuchFieldOfThatTypeReadsAsMissingAndLeavesTheValue) {
    World w;
    game::HittableWithForce* h = nullptr;
    game::HammerAnimator* a = nullptr;
    w.Build([&] {
        h = w.Create("Nail")->AddComponent<game::HittableWithForce>();
        a = w.Create("Hammer")->AddComponent<game::HammerAnimator>();
    });
    struct Case {
        const char* what;
        Component* component;
        const char* name;
    };
    // Each case fails to bind for its own reason, the last one with a null component, which Bind
    // has to accept.
    const Case cases[] = {
        {"unknown name", h, "_noSuchField"},
        {"field of another type", a, "_targetPos"},
        {"no component", nullptr, "_goodForce"},
    };
    for (const Case& c : cases) {
        BoundField<float> field;
        field.Bind(c.component, c.name);
        // The value -3 marks the output as untouched: a failed Read must neither zero it nor write
        // to it.
        float out = -3;
        EXPECT_FALSE(field.Read(out)) << c.what;
        EXPECT_EQ(out, -3) << c.what;
    }
}

TEST(BoundFieldTest, DestroyedComponentReadsAsMissingEvenOnceItsSlotIsReused) {
    World w;
    game::HittableWithForce* h = nullptr;
    w.Build([&] { h = w.Create("Nail")->AddComponent<game::HittableWithForce>(); });
    BoundField<float> force;
    force.Bind(h, "_goodForce");
    // From here on h dangles and must not be used; only the bound field may still be asked about
    // the component.
    w.scene().Destroy(&h->gameObject());
    w.Tick();
    float out = -3;
    EXPECT_FALSE(force.Read(out));
    w.Build([&] {
        // Several new nails, each at 0.9, make it likely that one takes the old slot. A field that
        // trusted the slot alone would then return true with 0.9.
        for (int i = 0; i < 4; ++i)
            w.Create("Nail")->AddComponent<game::HittableWithForce>()->SetGoodForce(0.9f);
    });
    EXPECT_FALSE(force.Read(out));
    EXPECT_EQ(out, -3);
}
