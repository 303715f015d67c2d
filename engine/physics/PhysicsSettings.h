#pragma once
// The physics set-up of a scene: gravity and the pairs of layers that pass through each other
// (coins launched together, for one, should not collide with each other: a pile of bodies
// spawned at one spot makes a step very slow). Applied to the scene's world when it switches
// on; every scene starts from a fresh world where all layers collide.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsSettings : public Component {
    ENGINE_COMPONENT(PhysicsSettings)
public:
    Vec3 gravity{0, -9.81f, 0};
    // x and y of each entry name two layers (the same one twice: a layer that does not
    // collide with itself).
    std::vector<Vec3> ignoreLayerPairs;
    // Contact solver passes per step. Bodies resting or rolling side by side, with nothing
    // stacked, settle in a few; every pass costs time for every contact.
    int solverIterations = 10;
    // How the world finds bodies that may touch: "sweepAndPrune" steps crowds moving together
    // most cheaply but loads in time growing with the square of the bodies and holds at most
    // 16,383 of them; "tree" loads in linear time and holds any number.
    std::string broadphase = "sweepAndPrune";

    void Describe(FieldVisitor& v) override {
        v("gravity", gravity);
        v("ignoreLayerPairs", ignoreLayerPairs);
        v("solverIterations", solverIterations, Range(1, 100, "solver passes"));
        v("broadphase", broadphase);
    }
    void Validate(Validation& check) const override;
    void OnEnable() override;
};

}  // namespace engine
