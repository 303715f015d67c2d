/*
 * Builds the world a strike is tested in and records what the strike causes. The probe's
 * operations are registered by name so that action lists can call them. Those operations and the
 * listeners on the hammer's events write to one journal, so its order is the order in which they
 * ran.
 */
#include "HitFixture.h"

using namespace engine;

namespace targets_test {

HitWorld::HitWorld() {
    w.engine.Types()
        .Register<ActionProbe>()
        .Op("Default", &ActionProbe::Default)
        .Op("Good", &ActionProbe::Good)
        .Op("Bad", &ActionProbe::Bad)
        .Op("Fired", &ActionProbe::Fired);
    ActionProbe::journal = &journal;
    // Coins are counted per class, not per world, so each world starts them from zero.
    game::LevelProgress::SetCoins(0);
    w.Build([&] {
        level = w.Create("Level")->AddComponent<game::LevelManager>();
        hammer = w.Create("Hammer")->AddComponent<game::Hammer>();
        progress = w.Create("Progress")->AddComponent<game::LevelProgress>();
        probe = w.Create("Probe");
        probe->AddComponent<ActionProbe>();
    });
    w.Tick();
    auto note = [this](const char* what) {
        return [this, what](auto*) { journal.push_back(what); };
    };
    hammer->OnHammerHitObjectSucessEvent.Add(note("success"));
    hammer->OnHammerHitObjectFailEvent.Add(note("fail"));
    hammer->OnHammerHitObjectSafeEvent.Add(note("safe"));
    hammer->OnHammerGoodHitHittableEvent.Add(note("goodHittable"));
    hammer->OnHammerBadHitHittableEvent.Add(note("badHittable"));
    hammer->OnHammerSafeHitHittableEvent.Add(note("safeHittable"));
    hammer->OnHammerDefaultHitHittableEvent.Add(note("defaultHittable"));
}

HitWorld::~HitWorld() {
    // The pointer is static and would outlive the vector; Note does nothing while it is null.
    ActionProbe::journal = nullptr;
}

ActionList HitWorld::Calls(const std::string& op) const {
    ActionList list;
    list.calls.push_back({Handle<GameObject>(probe), "ActionProbe", op});
    return list;
}

}  // namespace targets_test
