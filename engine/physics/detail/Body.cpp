#include "engine/physics/detail/Body.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/CollisionLayers.h"

namespace engine::physics {
namespace {

// Bullet's default sleeping thresholds (0.8 m/s) freeze a slowly rolling ball in mid-roll;
// these let it come to rest on its own before it is put to sleep.
constexpr btScalar kSleepLinear = 0.05f;
constexpr btScalar kSleepAngular = 0.05f;

float DynamicMass(const BodyDesc& desc) {
    if (desc.motion != Motion::Dynamic) {
        return 0.0f;
    }
    if (desc.mass > 0.0f) {
        return desc.mass;
    }
    engine::Log::Warning("physics: dynamic body with mass " + std::to_string(desc.mass) +
                         ", using 1");
    return 1.0f;
}

}  // namespace

Body::Body(BodyId id, const BodyDesc& desc, btDiscreteDynamicsWorld& world,
           const CollisionLayers& layers)
    : _id(id),
      _motion(desc.motion),
      _isTrigger(desc.isTrigger),
      _layer(CollisionLayers::Clamp(desc.layer)),
      _user(desc.user),
      _useGravity(desc.useGravity),
      _world(world),
      _layers(layers),
      _shape(desc.shapes) {
    if (desc.layer >= CollisionLayers::kCount) {
        engine::Log::Warning("physics: layer " + std::to_string(desc.layer) +
                             " out of range, using 0");
    }
    const float mass = DynamicMass(desc);
    btRigidBody::btRigidBodyConstructionInfo info(
        mass, nullptr, _shape.Root(), mass > 0 ? _shape.LocalInertia(mass) : btVector3(0, 0, 0));
    info.m_startWorldTransform = ToBullet(desc.position, desc.rotation);
    info.m_friction = desc.friction;
    info.m_rollingFriction = desc.rollingFriction;
    info.m_restitution = desc.restitution;
    info.m_linearDamping = std::clamp(desc.linearDamping, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(desc.angularDamping, 0.0f, 1.0f);
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    _rigid = std::make_unique<btRigidBody>(info);
    SetFlags();
}

Body::~Body() {
    Detach();
}

void Body::SetFlags() {
    _rigid->setUserPointer(this);
    int flags = _rigid->getCollisionFlags();
    if (_motion == Motion::Kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    if (_isTrigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    _rigid->setCollisionFlags(flags);
    if (_motion == Motion::Dynamic && !_useGravity) {
        _rigid->setFlags(_rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        _rigid->setGravity(btVector3(0, 0, 0));
    }
}

Body* Body::From(const btCollisionObject* object) {
    return object ? static_cast<Body*>(object->getUserPointer()) : nullptr;
}

void Body::Attach() {
    if (_attached) {
        return;
    }
    // The proxy carries the layer as its group and the layers it meets as its mask, so the
    // pair filter reads the proxies alone (a layer table changed later re-adds every body).
    _world.addRigidBody(_rigid.get(), static_cast<int>(1u << _layer),
                        static_cast<int>(_layers.Mask(_layer)));
    // Bullet puts static bodies to sleep when they are added, and two sleeping or inactive
    // objects are never tested against each other: a static trigger would then miss a static
    // collider moved into it. Triggers and bodies the caller moves never fall asleep. A static
    // collider sleeps except for the step after it came or moved (WakeForStep).
    _awakeForStep = false;
    if (_motion != Motion::Dynamic && (_isTrigger || _motion == Motion::Kinematic)) {
        _rigid->forceActivationState(DISABLE_DEACTIVATION);
    }
    _attached = true;
}

void Body::Detach() {
    if (!_attached) {
        return;
    }
    WakeTouching(_world, {this});
    _world.removeRigidBody(_rigid.get());
    _attached = false;
}

bool Body::WakeForStep() {
    if (_motion != Motion::Static || _isTrigger || !_attached || _awakeForStep) {
        return false;
    }
    _awakeForStep = true;
    _rigid->forceActivationState(ACTIVE_TAG);
    return true;
}

void Body::SleepAfterStep() {
    if (!_awakeForStep) {
        return;
    }
    _awakeForStep = false;
    _rigid->forceActivationState(ISLAND_SLEEPING);
}

void Body::Wake(const btCollisionObject& object) {
    // Only what Bullet simulates: a static collider woken would stay awake for good.
    if (!object.isStaticOrKinematicObject()) {
        const_cast<btCollisionObject&>(object).activate(true);
    }
}

void Body::WakeTouching(btDiscreteDynamicsWorld& world, const std::vector<Body*>& bodies) {
    if (bodies.empty()) {
        return;
    }
    for (Body* body : bodies) {
        body->_waking = true;
    }
    btDispatcher& dispatcher = *world.getDispatcher();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const Body* a = From(m->getBody0());
        const Body* b = From(m->getBody1());
        if (a && a->_waking) {
            Wake(*m->getBody1());
        }
        if (b && b->_waking) {
            Wake(*m->getBody0());
        }
    }
    for (Body* body : bodies) {
        body->_waking = false;
    }
}

Pose Body::GetPose() const {
    const btTransform& t = _rigid->getWorldTransform();
    return Pose{ToGlm(t.getOrigin()), ToGlm(t.getRotation())};
}

bool Body::IsAsleep() const {
    return _rigid->getActivationState() == ISLAND_SLEEPING;
}

bool Body::Teleport(glm::vec3 position, glm::quat rotation) {
    const btTransform t = ToBullet(position, rotation);
    // Colliders that follow a transform are teleported every step, mostly to where they are.
    const bool jumped = _attached && !(t == _rigid->getWorldTransform());
    _rigid->setWorldTransform(t);
    // Bullet derives a kinematic body's velocity from its interpolation transform to its world
    // transform; moving both keeps a teleport from flinging whatever it touches.
    _rigid->setInterpolationWorldTransform(t);
    if (_motion == Motion::Dynamic) {
        _rigid->activate(true);
    }
    return jumped;
}

bool Body::MoveKinematic(glm::vec3 position, glm::quat rotation) {
    if (_motion != Motion::Kinematic) {
        return Teleport(position, rotation);
    }
    // Only the world transform moves: at the start of the next step Bullet computes the
    // velocity from the pose it had to this one, so contacts see the body moving.
    _rigid->setWorldTransform(ToBullet(position, rotation));
    return false;
}

const btCollisionObject& Body::Object() const {
    return *_rigid;
}

glm::vec3 Body::Velocity() const {
    return ToGlm(_rigid->getLinearVelocity());
}

void Body::SetVelocity(glm::vec3 velocity) {
    if (_motion != Motion::Dynamic) {
        return;
    }
    _rigid->setLinearVelocity(ToBullet(velocity));
    _rigid->activate(true);
}

}  // namespace engine::physics
