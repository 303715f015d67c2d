#pragma once
// The built-in player: once a frame, before the engine ticks, it looks at the scene as a
// player would and says what its finger does. It taps to start, charges each nail just long
// enough and lets go so that the head comes down as the nail passes under it, strikes the
// springs of part two and the launcher's button once it stands up. Not a component: the app
// and tests drive it from outside the scene, and it keeps only handles across frames.
//
//     game::AutoPlayer player(seed);
//     for (const engine::PointerEvent& e : player.Step(engine)) engine.input().Queue(e);
//     engine.Tick(dt);
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "game/autoplay/BoundField.h"

namespace game {

class Hammer;
class HammerAnimator;
class LevelManager;

class AutoPlayer {
public:
    struct Style {
        // Seconds held beyond what a target's threshold needs (drawn between the two).
        float minChargeMargin = 0.08f;
        float maxChargeMargin = 0.18f;
        // Held this long for every strike instead, when 0 or more: a player who never charges,
        // or one who holds by feel rather than by the gauge, each hold drawn from a normal
        // distribution of `holdSpread` seconds around it.
        float fixedCharge = -1;
        float holdSpread = 0;
        // Random error of each release, in seconds either way.
        float timingJitter = 0.015f;
        // A player's own errors, each drawn from a normal distribution of this spread
        // (seconds): on when a moving target's release comes, and on how long each blow is
        // held (too short a hold fails the target).
        float timingError = 0;
        float chargeError = 0;
        // Seconds the player's releases come late on average (early when below 0).
        float timingBias = 0;
        // When 0 or more: the seconds a player rests between a release and the next press, a
        // log-normal draw of this median and `pauseSpread` (the spread of its logarithm)
        // after every release, instead of pressing as soon as the force has been reset.
        float pauseMedian = -1;
        float pauseSpread = 0;
        // With pauses, when 0 or more: the seconds a rested player waits for a target before
        // striking anyway at whatever is under the hammer (a player who keeps a rhythm of
        // their own rather than watching every nail).
        float patience = -1;
        // Seconds between a target coming to rest (or into sight) and the player acting on it.
        float reactionDelay = 0;
        // Chance that the player goes for a given target at all; one standing still is
        // looked at again every little while.
        float attention = 1;
        // Seconds the level is left waiting (hint pulsing) before the first tap.
        float firstTapDelay = 1.5f;
        engine::Vec2 touchPoint{540, 700};
        // Plays with the player's option of one tap to begin the charge and the next to strike
        // (the level run switches the pointer to it). Whatever this says, the player taps
        // whenever the engine's pointer is in that mode: each press and each release it means
        // becomes a tap.
        bool tapToCharge = false;
    };

    explicit AutoPlayer(uint64_t seed);
    AutoPlayer(uint64_t seed, Style style);

    // The pointer events for the coming frame.
    std::vector<engine::PointerEvent> Step(engine::Engine& engine);
    // What the player means to do this frame, as presses and releases of a held finger.
    std::vector<engine::PointerEvent> Intend(engine::Engine& engine);

    int Strikes() const { return _strikes; }

private:
    // One strike being carried out: when the finger goes down and when it lifts.
    struct Plan {
        double press = 0;
        double release = 0;
        engine::Handle<engine::GameObject> target;
        bool moving = false;
        double arrival = 0;  // when a moving target passes under the head
    };
    // What the player knows of a hittable it has seen: where it was, since when it is still.
    struct Sighting {
        engine::Handle<engine::GameObject> object;
        engine::Vec3 position;
        engine::Vec3 velocity;
        engine::Vec3 since;  // where it was at sinceTime, to measure its speed from
        double sinceTime = 0;
        double sampledAt = 0;  // the physics step `position` comes from
        double stillSince = 0;
        bool struck = false;
        double struckAt = 0;
        double firstSeen = 0;
        bool ignored = false;  // the player does not go for it (drawn from attention)
        double attentionAt = -1e9;
        // Bound when the target is first seen, so that no frame searches its components.
        engine::Handle<engine::Collider> collider;
        BoundField<float> goodForce;
        bool safe = false;  // a safe object: never struck, kept clear of
    };
    // The level's and the hammer's fields the player reads every frame, bound when they
    // appear (again when another takes their place).
    struct LevelBinding {
        engine::Handle<LevelManager> level;
        BoundField<engine::Handle<engine::GameObject>> endPanel;
        BoundField<engine::Handle<engine::GameObject>> losePanel;
        BoundField<float> duration;
    };
    struct HammerBinding {
        engine::Handle<Hammer> hammer;
        engine::Handle<HammerAnimator> animator;
        engine::Handle<engine::BoxCollider> trigger;
        BoundField<engine::Vec3> targetPos;
        BoundField<engine::Vec3> targetRot;
        BoundField<float> beat;
        BoundField<float> maxForceTime;
        BoundField<float> resetTime;
    };
    struct StrikeZone {
        engine::Vec3 center;  // the head's trigger at the bottom of the swing
        engine::Vec3 half;    // its half size
        float beat = 0;       // seconds from release to the bottom
        float maxForceTime = 1;
        float resetTime = 0;
    };

    bool Finished();
    LevelBinding& BoundLevel(LevelManager& level);
    // Null when the hammer lacks its animator or its trigger.
    HammerBinding* BoundHammer(Hammer& hammer);
    std::optional<StrikeZone> Zone();
    void Watch(engine::Engine& engine, double now, const StrikeZone& zone);
    // A sighting of a target first seen now, its components bound.
    Sighting FirstSight(engine::GameObject& object, double now) const;
    void PreferEarlier(const StrikeZone& zone, double now);
    // Whether the kept plan still charges enough for whatever now passes with its target.
    bool ChargesEnough(Plan& plan, const StrikeZone& zone, double now);
    std::optional<Plan> Choose(const StrikeZone& zone, double now);
    std::optional<Plan> PlanFor(const Sighting& s, const StrikeZone& zone, double now);
    // Whether the plan's target is still coming towards the hammer.
    bool StillComing(const Plan& plan) const;
    bool SafeAt(const StrikeZone& zone, double hitTime) const;
    // With draw false, the smallest charge margin, and no random number is drawn.
    float ChargeFor(const Sighting& target, const StrikeZone& zone, bool draw = true);
    float ChargeAround(const StrikeZone& zone, double hitTime, bool draw = true);
    void Carry(double now, std::vector<engine::PointerEvent>& out);
    void Attend(Sighting& s, double now);
    // A draw from a normal distribution of this spread around 0 (0 without a draw).
    float Normal(float spread);
    // The earliest press from now on.
    double Earliest(const StrikeZone& zone, double now) const;
    void Released(double now);
    // A strike at nothing in particular, when the player's patience has run out.
    std::optional<Plan> Blind(const StrikeZone& zone, double now);

    // The sightings coming towards the hammer in its lane, each with when it passes under the
    // head, sorted by that time: every plan of a frame asks which of them pass with its target
    // (with many targets on the track, hundreds of times a frame), so they are found once a
    // frame, for the zone the frame's plans use.
    struct Coming {
        double arrival;
        size_t seen;  // index into _seen
    };
    void FindComing(const StrikeZone& zone);
    double ArrivalOf(const Sighting& s, const StrikeZone& zone) const;

    Style _style;
    std::mt19937_64 _rng;
    std::vector<Sighting> _seen;
    std::vector<Coming> _coming;
    engine::Vec3 _comingCenter, _comingHalf;  // the zone _coming was found for
    std::vector<size_t> _passing;             // one question's answer, in the order of _seen
    std::vector<size_t> _safeSeen;            // indices of the safe objects in _seen
    std::vector<Sighting> _seenNext;          // the next frame's, kept so a frame allocates nothing
    std::optional<Plan> _plan;
    bool _holding = false;
    bool _tapped = false;
    std::optional<double> _firstStep;
    double _lastRelease = -1e9;
    double _rested = -1e9;  // when the player is ready to press again
    double _zoneStillSince = 0;
    std::optional<engine::Vec3> _lastZone;
    int _strikes = 0;
    double _sampleTime = 0;   // the time of the physics step the sightings show
    double _partOneLeft = 0;  // seconds on part one's timer; very many outside part one
    LevelBinding _levelBinding;
    HammerBinding _hammerBinding;
};

}  // namespace game
