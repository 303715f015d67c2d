#pragma once
// A level manager and a hammer with its swing, at 0.25 s frames, and a nail that judges a
// blow against its threshold the way the game's nails do. Every hammer event is written to
// one list, in order, so a test reads the whole road of a strike.
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/core/Hittable.h"
#include "game/hammer/Hammer.h"
#include "game/hammer/HammerAnimator.h"
#include "game/level/LevelManager.h"
#include "support/World.h"

namespace hammer_test {

inline std::string Num(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

class TestNail : public game::Hittable {
    ENGINE_COMPONENT(TestNail)
public:
    float threshold = 0.3f;
    bool fails = false;  // throws, like a kind that is not implemented
    std::vector<std::string>* trace = nullptr;

    void ApplyHammerHit(float force) override {
        if (trace)
            trace->push_back("Apply(" + Num(force) + ")");
        if (fails)
            throw std::logic_error("not implemented");
        game::Hammer* hammer = game::Hammer::main.Get();
        if (force > threshold)
            hammer->GoodHit(&transform(), this);
        else
            hammer->FailedHit(&transform(), this);
    }
};

// Stands in for the collider that physics hands to OnTriggerEnter.
class TestCollider : public engine::Component {
    ENGINE_COMPONENT(TestCollider)
};

struct HammerWorld {
    testing_support::World w{0.25f};
    game::LevelManager* level = nullptr;
    game::Hammer* hammer = nullptr;
    game::HammerAnimator* animator = nullptr;
    TestNail* nail = nullptr;
    TestCollider* nailCollider = nullptr;
    std::vector<std::string> events;

    struct Setup {
        float maxForceTime = 1;
        float forceResetTime = 0.75f;
        float beatDuration = 0.5f;
        float backDuration = 0.5f;
        engine::Curve beatCurve = engine::Curve::Linear(0, 0, 1, 1);
        bool debugForce = false;
    };

    explicit HammerWorld(const Setup& s);
    HammerWorld() : HammerWorld(Setup{}) {}

    void Record();
    std::string Name(engine::Transform* t) const;
    std::string Name(game::Hittable* h) const;

    void Press() {
        w.Press();
        w.Tick();
    }
    void Release() {
        w.Release();
        w.Tick();
    }
    void Contact() { hammer->OnTriggerEnter(*nailCollider); }
};

}  // namespace hammer_test
