#pragma once
// A test world with the physics module plugged in, and builders for the objects the physics
// tests put into it. Step(n) ticks frames of exactly one fixed step each.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "support/World.h"

namespace physics_scene {

constexpr float kStep = 0.02f;

// Writes down every trigger entry its object hears of, as "<object>/<collider type>" of the
// collider it was handed, and into `journal` (outliving the object) as "<own object> <- ...";
// `onEnter` lets a test act inside the callback.
class TriggerLog : public engine::Component {
    ENGINE_COMPONENT(TriggerLog)
public:
    std::vector<std::string> entered;
    std::function<void(engine::Component& other)> onEnter;
    std::vector<std::string>* journal = nullptr;

    void OnTriggerEnter(engine::Component& other) override {
        entered.push_back(other.gameObject().name + "/" + other.TypeName());
        if (journal)
            journal->push_back(gameObject().name + " <- " + entered.back());
        if (onEnter)
            onEnter(other);
    }
};

// Moves its kinematic body by `velocity` every fixed step, as the track mover does.
class StepMover : public engine::Component {
    ENGINE_COMPONENT(StepMover)
public:
    engine::Vec3 velocity;
    void FixedUpdate() override {
        auto* rb = GetComponent<engine::Rigidbody>();
        rb->MovePosition(rb->Position() + velocity * kStep);
    }
};

struct PhysicsScene {
    testing_support::World w;
    engine::PhysicsModule& physics = w.engine.Add<engine::PhysicsModule>();

    void Step(int steps = 1) { w.TickWith(kStep, steps); }
    engine::Scene& scene() { return w.scene(); }

    engine::GameObject* Box(const std::string& name, engine::Vec3 position,
                            engine::Vec3 size = engine::Vec3::One(), bool trigger = false,
                            engine::GameObject* parent = nullptr) {
        engine::GameObject* o = w.Create(name, parent);
        o->transform().SetPosition(position);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return o;
    }
    engine::GameObject* Zone(const std::string& name, engine::Vec3 position,
                             engine::Vec3 size = {2, 2, 2}) {
        engine::GameObject* o = Box(name, position, size, true);
        o->AddComponent<TriggerLog>();
        return o;
    }
    // A kinematic box with a trigger log; with a velocity, a StepMover moves it.
    engine::GameObject* Kinematic(const std::string& name, engine::Vec3 position,
                                  engine::Vec3 velocity = {}) {
        engine::GameObject* o = w.Create(name);
        o->transform().SetPosition(position);
        o->AddComponent<engine::Rigidbody>()->isKinematic = true;
        o->AddComponent<engine::BoxCollider>();
        o->AddComponent<TriggerLog>();
        if (!(velocity == engine::Vec3{}))
            o->AddComponent<StepMover>()->velocity = velocity;
        return o;
    }
    engine::GameObject* Ball(const std::string& name, engine::Vec3 position, float radius = 0.5f) {
        engine::GameObject* o = w.Create(name);
        o->transform().SetPosition(position);
        o->AddComponent<engine::SphereCollider>()->radius = radius;
        o->AddComponent<engine::Rigidbody>();
        return o;
    }
    // Boxes one metre wide laid edge to edge along -x from x = 0.5, top at y = 0.
    void Floor(int tiles) {
        for (int i = 0; i < tiles; ++i)
            Box("Tile", {-float(i), -0.5f, 0}, {1, 1, 4});
    }

    static std::vector<std::string>& Log(engine::GameObject* o) {
        return o->GetComponent<TriggerLog>()->entered;
    }
};

}  // namespace physics_scene
