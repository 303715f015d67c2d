/*
 * Checks a scene's physics set-up and applies it to the world of the engine's physics module.
 * Validate and OnEnable turn the broadphase name into its enum through the same helper but treat
 * an unknown name differently: Validate rejects it, while OnEnable falls back to sweep and prune.
 * OnEnable casts the layer numbers to int as they stand, so the pairs must already satisfy
 * Validate.
 */
#include "engine/physics/PhysicsSettings.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/ObjectBodies.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

namespace {
// A fraction such as 2.5 fails the floor test, since floor gives 2, and NaN fails the first
// comparison.
bool IsLayer(float v) {
    return v >= 0 && v < 32 && std::floor(v) == v;
}

std::optional<physics::Broadphase> BroadphaseNamed(const std::string& name) {
    if (name == "sweepAndPrune")
        return physics::Broadphase::SweepAndPrune;
    if (name == "tree")
        return physics::Broadphase::Tree;
    return std::nullopt;
}

// Bodies the scene's objects put into the world: one for the solid colliders of an object and
// one for its triggers, counted whether they are switched on yet or not.
size_t BodiesIn(const Scene& scene) {
    size_t bodies = 0;
    for (const auto& object : scene.Objects()) {
        // Two flags rather than a count: an object with two solid colliders and one trigger adds
        // 2, one with triggers alone adds 1, one without colliders adds 0.
        bool solid = false, trigger = false;
        for (const Collider* c : object->GetComponents<Collider>())
            (c->isTrigger ? trigger : solid) = true;
        bodies += size_t(solid) + size_t(trigger);
    }
    return bodies;
}

}  // namespace

void PhysicsSettings::Validate(Validation& check) const {
    for (const Vec3& pair : ignoreLayerPairs)
        check.Require(IsLayer(pair.x) && IsLayer(pair.y), "ignoreLayerPairs",
                      "whole layer numbers 0..31 in x and y");
    const auto kind = BroadphaseNamed(broadphase);
    check.Require(kind.has_value(), "broadphase", "\"sweepAndPrune\" or \"tree\"");
    // An unknown name leaves kind empty, which equals no enum value, so the count is skipped. It
    // is also skipped without a game object, through which the scene is reached.
    if (kind == physics::Broadphase::SweepAndPrune && HasGameObject()) {
        const size_t bodies = BodiesIn(gameObject().scene());
        check.Require(bodies <= physics::BulletWorld::kSweepCapacity, "broadphase",
                      "\"tree\" for a scene of " + std::to_string(bodies) +
                          " bodies (sweep and prune holds " +
                          std::to_string(physics::BulletWorld::kSweepCapacity) + ")");
    }
}

void PhysicsSettings::OnEnable() {
    PhysicsModule* physics = engine().Find<PhysicsModule>();
    if (!physics) {
        Log::Warning("PhysicsSettings on '" + gameObject().name +
                     "': the engine has no physics module");
        return;
    }
    physics->SetGravity(gravity);
    physics->SetBroadphase(
        BroadphaseNamed(broadphase).value_or(physics::Broadphase::SweepAndPrune));
    physics->World().SetSolverIterations(solverIterations);
    for (const Vec3& pair : ignoreLayerPairs)
        physics->SetLayersCollide(static_cast<int>(pair.x), static_cast<int>(pair.y), false);
}

}  // namespace engine
