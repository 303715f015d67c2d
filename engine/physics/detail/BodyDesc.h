#pragma once

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/ShapeDesc.h"

namespace engine::physics {

enum class Motion {
    Static,     // a collider without a body: never simulated, jumps to whatever pose it is given
    Kinematic,  // moved by the caller; pushes dynamic bodies with the velocity of its moves
    Dynamic,    // simulated: gravity, contacts, velocity changes
};

// Everything needed to create a body. Friction and restitution of two bodies in contact are
// multiplied together (Bullet's rule), so a floor with restitution 0 never lets anything bounce.
struct BodyDesc {
    Motion motion = Motion::Static;
    float mass = 1.0f;  // dynamic bodies only; a non-positive mass falls back to 1
    bool useGravity = true;
    // Fraction of velocity lost per second, 0..1 (Bullet's damping, not a drag coefficient).
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    float friction = 0.6f;
    float rollingFriction = 0.0f;  // resists rolling; what brings a rolling ball to rest
    float restitution = 0.0f;
    bool isTrigger = false;  // reports what enters it and pushes nothing
    uint32_t layer = 0;      // 0..31, see PhysicsWorld::SetLayersCollide
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<ShapeDesc> shapes;
    uint64_t user = 0;  // the caller's own tag, handed back by PhysicsWorld::User
};

}  // namespace engine::physics
