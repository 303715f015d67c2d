#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/BodyId.h"
#include "engine/physics/detail/BodyDesc.h"
#include "engine/physics/detail/BodyShape.h"
#include "engine/physics/detail/Pose.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine::physics {

class CollisionLayers;

// One body of the world: its Bullet rigid body, its shapes and what the caller said about it.
// It puts itself into the Bullet world and takes itself out again, at the latest when destroyed,
// so Bullet never keeps a pointer to a dead body.
class Body {
public:
    Body(BodyId id, const BodyDesc& desc, btDiscreteDynamicsWorld& world,
         const CollisionLayers& layers);
    ~Body();
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    // The body that owns a Bullet object of this world, or null.
    static Body* From(const btCollisionObject* object);

    BodyId Id() const { return _id; }
    Motion GetMotion() const { return _motion; }
    bool IsTrigger() const { return _isTrigger; }
    bool IsDynamic() const { return _motion == Motion::Dynamic; }
    uint32_t Layer() const { return _layer; }
    uint64_t User() const { return _user; }

    void Attach();
    void Detach();
    bool IsAttached() const { return _attached; }
    // For a world that took every object out at once (BulletWorld::ReleaseAll).
    void Abandon() { _attached = false; }
    btRigidBody& Rigid() { return *_rigid; }

    Pose GetPose() const;
    // Put to sleep by Bullet: it does not move until something wakes it.
    bool IsAsleep() const;
    // Both give true when the body jumped while in the world: what rests on it must be woken
    // before the next step (see WakeTouching).
    bool Teleport(glm::vec3 position, glm::quat rotation);
    bool MoveKinematic(glm::vec3 position, glm::quat rotation);

    // A static collider sleeps, as Bullet has it, so the bodies resting on it are not tested
    // against it again every step: while neither moves, that test finds the contact points
    // they already have. For the step after it was put into the world or moved it is awake,
    // so that it meets bodies asleep where it now is as it did when statics were always awake.
    // WakeForStep gives true when it woke the body; SleepAfterStep puts it back to sleep.
    bool WakeForStep();
    void SleepAfterStep();

    // Bullet lets resting bodies sleep and does not wake them when what they rest on vanishes
    // or jumps away; they would hang in the air. Wakes what touches any of the bodies, in one
    // pass over the world's contacts.
    static void WakeTouching(btDiscreteDynamicsWorld& world, const std::vector<Body*>& bodies);

    glm::vec3 Velocity() const;
    void SetVelocity(glm::vec3 velocity);

    const btCollisionObject& Object() const;

private:
    void SetFlags();
    static void Wake(const btCollisionObject& object);

    BodyId _id;
    Motion _motion;
    bool _isTrigger;
    uint32_t _layer;
    uint64_t _user;
    bool _useGravity;
    bool _attached = false;
    bool _waking = false;        // marked while WakeTouching runs
    bool _awakeForStep = false;  // a static collider woken by WakeForStep
    btDiscreteDynamicsWorld& _world;
    const CollisionLayers& _layers;
    BodyShape _shape;
    std::unique_ptr<btRigidBody> _rigid;
};

}  // namespace engine::physics
