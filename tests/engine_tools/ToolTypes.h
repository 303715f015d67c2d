#pragma once
// A component with one field of each kind the tuning panels edit, each number with a range.
#include "engine/core/Core.h"

namespace tools_test {

class Spring : public engine::Component {
    ENGINE_COMPONENT(Spring)
public:
    float stiffness = 2;  // newtons per metre, above 0 and at most 100
    int coils = 3;        // 1 to 20
    bool loose = false;
    engine::Vec3 anchor;
    int fixedSteps = 0;  // counted, not a field

    void Describe(engine::FieldVisitor& v) override {
        v("stiffness", stiffness, engine::RangeAbove(0, 100, "newtons per metre"));
        v("coils", coils, engine::Range(1, 20, "coils"));
        v("loose", loose);
        v("anchor", anchor);
    }
    void FixedUpdate() override { ++fixedSteps; }
};

}  // namespace tools_test
