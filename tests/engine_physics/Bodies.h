#pragma once

#include <cmath>
#include <ostream>
#include <vector>

#include "engine/physics/detail/PhysicsWorld.h"

// Small builders for the bodies the physics tests put into a world.
namespace physics_test {

using namespace engine::physics;

constexpr float kStep = 0.02f;

inline BodyDesc Box(Motion motion, glm::vec3 position, glm::vec3 size, bool trigger = false) {
    BodyDesc desc;
    desc.motion = motion;
    desc.position = position;
    desc.isTrigger = trigger;
    desc.shapes.push_back(ShapeDesc::Box(size));
    return desc;
}

inline BodyDesc Trigger(Motion motion, glm::vec3 position, glm::vec3 size) {
    return Box(motion, position, size, true);
}

inline BodyDesc Ball(glm::vec3 position, float radius = 0.5f) {
    BodyDesc desc;
    desc.motion = Motion::Dynamic;
    desc.position = position;
    desc.shapes.push_back(ShapeDesc::Sphere(radius));
    return desc;
}

// A floor of `count` one-metre-wide boxes laid edge to edge along -x from x = 0, top at y = 0,
// like the track pieces coins roll over.
inline std::vector<BodyId> Floor(PhysicsWorld& world, int count, float friction = 0.6f) {
    std::vector<BodyId> tiles;
    for (int i = 0; i < count; ++i) {
        BodyDesc tile = Box(Motion::Static, {-float(i) + 0.5f, -0.5f, 0.0f}, {1.0f, 1.0f, 4.0f});
        tile.friction = friction;
        tiles.push_back(world.Add(tile));
    }
    return tiles;
}

inline void StepFor(PhysicsWorld& world, float seconds) {
    const long steps = std::lround(seconds / kStep);
    for (long i = 0; i < steps; ++i) {
        world.Step(kStep);
    }
}

}  // namespace physics_test
