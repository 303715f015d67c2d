#pragma once
// Turns the primary pointer into strikes: holding charges a force from 0 to 1, lifting releases
// it. The swing itself is HammerAnimator's; this component hands the force to whatever Hittable
// its trigger volume meets. Its events and the hittables' verdicts are HammerEvents', in
// game/core, where the rooms below the hammer reach them.
#include <cstdint>
#include <vector>

#include "engine/core/Core.h"
#include "game/core/CurrentOf.h"
#include "game/core/HammerEvents.h"

namespace game {

class Hammer : public HammerEvents {
    ENGINE_COMPONENT(Hammer)
public:
    // The current instance: HammerEvents::main, typed, so the hammer the hittables report to
    // is always this one.
    static inline CurrentOf<Hammer, HammerEvents> main;

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override { main = this; }
    void Start() override;
    void Update() override;
    // Judged whether or not the player has control: the swing may still be carrying the hammer.
    void OnTriggerEnter(engine::Component& otherCollider) override;

    // The miss judgement at the bottom of a swing: first the hammer's trigger meets what lies
    // under it at its current pose, then a miss is raised when the swing struck nothing. It
    // also closes the swing: the head on its way up strikes nothing, so a release is judged
    // once, by what the downswing met or by this miss.
    void DefaultHit();
    // The swing is back at rest (called by the animator): contacts are judged again, as they
    // are before the first release.
    void SwingReturned();

    float ForcePercent() const { return _forcePercent; }
    // The force the hittables are handed: the released force while a downswing is under way
    // (a reset or a new press during the downswing does not weaken the blow already
    // released), the current charge otherwise.
    float StrikeForce() const { return _swing == Swing::Down ? _swingForce : _forcePercent; }
    bool IsHitted() const { return _isHitted; }
    bool CanControl() const { return _canControl; }
    // Control off for good: either panel, or the launch of the final coins (one blow fired
    // them; nothing is left to charge for while they roll).
    void StopControl();

private:
    void InitDebug();
    void LogForce(float force);
    void ControlMouseDown();
    void CalculateForces();
    void ControlMouseUp();
    void StartSwing();
    engine::Routine IEResetCalculated();

    float _maxForceTime = 1;       // seconds to full charge
    float _forceResetTime = 0.5f;  // seconds from release to the next charge
    bool _debugHammerForce = false;

    bool _canControl = false;
    float _forcePercent = 0;  // the charge, 0 to 1
    float _charge = 0;        // the hold so far over _maxForceTime, unclamped
    bool _isHitted = false;

    // Where the released swing is: one release gets one verdict. Rest until the first
    // release; Down from a release to the bottom, where contacts are blows; Rising from the
    // miss judgement until the swing is back at rest or the next release, where they are not.
    enum class Swing { Rest, Down, Rising };
    Swing _swing = Swing::Rest;
    float _swingForce = 0;      // the force of the release that started the swing
    bool _swingStruck = false;  // a Hittable was met during this downswing
    // Hittables the rising head let pass: one still under the head when the next swing
    // starts must count as met by it, so their overlap is forgotten at the release.
    std::vector<engine::Handle<engine::GameObject>> _passedWhileRising;
};

}  // namespace game
