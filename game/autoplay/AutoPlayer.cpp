#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldAccess.h"
#include "engine/physics/Collider.h"
#include "game/core/Hittable.h"
#include "game/hammer/Hammer.h"
#include "game/hammer/HammerAnimator.h"
#include "game/level/LevelManager.h"
#include "game/targets/SafeObjects.h"

namespace game {

using namespace engine;

namespace {

// A target counts as standing still after this long without moving, and so does the hammer.
constexpr double kSettleTime = 0.25;
// Moving slower than this (units per second) is standing still.
constexpr float kStillSpeed = 0.05f;
// Press only after the previous strike's force has been reset, or the reset would eat the
// new charge.
constexpr double kResetSlack = 0.05;
// A safe object this close in time to a strike would be struck with the target.
constexpr double kSafeWindow = 0.3;
// Slack around the head's box when asking whether a target passes under it.
constexpr float kLaneSlack = 0.3f;
constexpr float kTargetHalfHeight = 0.35f;
// Faster than this (units per second) is no target a player could follow.
constexpr float kMaxTargetSpeed = 15;
// Seconds over which a target's speed is measured.
constexpr double kSpeedWindow = 0.2;
// Part one's timer must leave this long after a strike's bottom, or the target is cleared
// away (and the track races off) before the head comes down.
constexpr double kPartOneMargin = 0.2;
// A target at rest that the player left alone is looked at again after this long.
constexpr double kAttentionAgain = 1.0;
// No finger lifts faster than this, and no one holds by feel for longer.
constexpr float kShortestHold = 0.03f;
constexpr float kLongestHold = 3;
// A target still judged this long after it was struck is tried again (a blow that missed it,
// or one that struck its neighbour).
constexpr double kStrikeAgainAfter = 1.0;

bool Shown(const BoundField<Handle<GameObject>>& field) {
    Handle<GameObject> object;
    return field.Read(object) && object && object->ActiveInHierarchy();
}

// Where the hittable's collider is (the hammer's volume meets that, not the object's origin).
Vec3 ColliderCenter(GameObject& object, Collider* collider) {
    if (collider && !collider->isTrigger)
        return object.transform().TransformPoint(collider->center);
    return object.transform().Position();
}

PointerEvent Event(PointerEvent::Kind kind, Vec2 at) {
    PointerEvent e;
    e.kind = kind;
    e.position = at;
    return e;
}

}  // namespace

AutoPlayer::AutoPlayer(uint64_t seed) : AutoPlayer(seed, Style{}) {}

AutoPlayer::AutoPlayer(uint64_t seed, Style style) : _style(style), _rng(seed) {}

std::vector<PointerEvent> AutoPlayer::Step(Engine& engine) {
    std::vector<PointerEvent> meant = Intend(engine);
    if (!engine.input().TapToHold())
        return meant;
    // With two taps for a hold, the press is a tap and so is the release.
    std::vector<PointerEvent> taps;
    for (const PointerEvent& e : meant) {
        taps.push_back(Event(PointerEvent::Kind::Down, e.position));
        taps.push_back(Event(PointerEvent::Kind::Up, e.position));
    }
    return taps;
}

std::vector<PointerEvent> AutoPlayer::Intend(Engine& engine) {
    std::vector<PointerEvent> out;
    const double now = engine.time().scaledTime;
    if (Finished()) {
        if (_holding)
            out.push_back(Event(PointerEvent::Kind::Up, _style.touchPoint));
        _holding = false;
        _plan.reset();
        return out;
    }
    LevelManager* level = LevelManager::main.Get();
    if (!_firstStep)
        _firstStep = now;
    if (!_tapped && now - *_firstStep < _style.firstTapDelay)
        return out;
    if (!_tapped) {
        // The first tap starts the level (and swings at nothing).
        if (!_holding) {
            out.push_back(Event(PointerEvent::Kind::Down, _style.touchPoint));
            _holding = true;
        } else {
            out.push_back(Event(PointerEvent::Kind::Up, _style.touchPoint));
            _holding = false;
            _tapped = level && level->IsLevelStarted();
            Released(now);
        }
        return out;
    }
    std::optional<StrikeZone> zone = Zone();
    if (!zone)
        return out;
    Watch(engine, now, *zone);
    _partOneLeft = 1e9;
    float duration = 0;
    if (level && level->IsLevelPlaying() && BoundLevel(*level).duration.Read(duration))
        _partOneLeft = duration - level->LevelTime();
    // A plan for a moving target is kept once made: judged again at its own press time it
    // would look too late. One for a target standing still is made anew until the press.
    if (_plan && !_holding &&
        (!_plan->target || !_plan->moving || !StillComing(*_plan) ||
         !ChargesEnough(*_plan, *zone, now)))
        _plan.reset();
    if (!_plan)
        _plan = Choose(*zone, now);
    else if (!_holding)
        PreferEarlier(*zone, now);
    // A player out of patience does not wait for the planned target's moment.
    if (!_holding && (!_plan || _plan->press > now))
        if (std::optional<Plan> blind = Blind(*zone, now))
            _plan = blind;
    Carry(now, out);
    return out;
}

bool AutoPlayer::Finished() {
    Hammer* hammer = Hammer::main.Get();
    LevelManager* level = LevelManager::main.Get();
    if (!hammer || !level)
        return true;
    if (_tapped && !hammer->CanControl())
        return true;
    LevelBinding& bound = BoundLevel(*level);
    return Shown(bound.endPanel) || Shown(bound.losePanel);
}

AutoPlayer::LevelBinding& AutoPlayer::BoundLevel(LevelManager& level) {
    LevelBinding& b = _levelBinding;
    if (b.level.Get() != &level) {
        b.level = &level;
        b.endPanel.Bind(&level, "_levelEndPanel");
        b.losePanel.Bind(&level, "_levelLoosePanel");
        b.duration.Bind(&level, "_levelDuration");
    }
    return b;
}

AutoPlayer::HammerBinding* AutoPlayer::BoundHammer(Hammer& hammer) {
    HammerBinding& b = _hammerBinding;
    if (b.hammer.Get() == &hammer && b.animator && b.trigger)
        return &b;
    GameObject& object = hammer.gameObject();
    b.hammer = &hammer;
    b.animator = object.GetComponent<HammerAnimator>();
    b.trigger = nullptr;
    for (BoxCollider* box : object.GetComponents<BoxCollider>())
        if (box->isTrigger && !b.trigger)
            b.trigger = box;
    b.targetPos.Bind(b.animator.Get(), "_targetPos");
    b.targetRot.Bind(b.animator.Get(), "_targetRot");
    b.beat.Bind(b.animator.Get(), "_beatDuration");
    b.maxForceTime.Bind(&hammer, "_maxForceTime");
    b.resetTime.Bind(&hammer, "_forceResetTime");
    return b.animator && b.trigger ? &b : nullptr;
}

std::optional<AutoPlayer::StrikeZone> AutoPlayer::Zone() {
    Hammer* hammer = Hammer::main.Get();
    if (!hammer)
        return std::nullopt;
    HammerBinding* b = BoundHammer(*hammer);
    if (!b)
        return std::nullopt;
    BoxCollider* trigger = b->trigger.Get();
    StrikeZone zone;
    Vec3 targetPos, targetRot;
    b->targetPos.Read(targetPos);
    b->targetRot.Read(targetRot);
    b->beat.Read(zone.beat);
    b->maxForceTime.Read(zone.maxForceTime);
    b->resetTime.Read(zone.resetTime);
    Transform& t = hammer->gameObject().transform();
    Vec3 scale = t.LocalScale();
    Vec3 local = targetPos + Quat::Euler(targetRot) * Scale(trigger->center, scale);
    Transform* parent = t.Parent();
    zone.center = parent ? parent->TransformPoint(local) : local;
    zone.half = Scale(trigger->size, t.LossyScale()) * 0.5f;
    return zone;
}

AutoPlayer::Sighting AutoPlayer::FirstSight(GameObject& object, double now) const {
    Sighting s;
    s.object = &object;
    s.collider = object.GetComponent<Collider>();
    s.goodForce.Bind(object.GetComponent<Hittable>(), "_goodForce");
    s.safe = object.GetComponent<SafeObjects>() != nullptr;
    s.firstSeen = now;
    return s;
}

void AutoPlayer::Watch(Engine& engine, double now, const StrikeZone& zone) {
    const float dt = std::max(engine.time().delta, 1e-4f);
    const double stepTime = engine.time().fixedDelta * 1.5 + 1e-3;
    // What rides the track moves in physics steps only, so where it is now is where the last
    // step left it: its speed is measured, and its arrival foreseen, from that step's time.
    _sampleTime = now - engine.time().fixedAccumulator;
    std::vector<Sighting>& seen = _seenNext;
    seen.clear();
    // The scene lists its hittables in the same order each frame, so last frame's sighting of
    // a target is nearly always the one after the previous match.
    auto next = _seen.begin();
    // The scene's list read in place (it also holds destroyed and inactive ones).
    for (engine::Component* c : engine.scene().OfType<Hittable>()) {
        auto* h = static_cast<Hittable*>(c);
        if (!h->IsActiveAndEnabled())
            continue;
        GameObject& object = h->gameObject();
        auto sees = [&](const Sighting& s) { return s.object.Get() == &object; };
        auto old = next != _seen.end() && sees(*next)
                       ? next
                       : std::find_if(_seen.begin(), _seen.end(), sees);
        if (old != _seen.end())
            next = old + 1;
        // Made in its place in the list: a sighting is large enough for copies to show.
        Sighting& s = seen.emplace_back(old != _seen.end() ? *old : FirstSight(object, now));
        Vec3 p = ColliderCenter(object, s.collider.Get());
        s.position = p;
        s.stillSince = now;
        s.since = p;
        s.sinceTime = _sampleTime;
        s.sampledAt = _sampleTime;
        if (old != _seen.end()) {
            s.attentionAt = old->attentionAt;
            // Measured over a while, so that one step more or less makes little difference.
            s.struck = old->struck && now - old->struckAt < kStrikeAgainAfter;
            s.struckAt = old->struckAt;
            s.since = old->since;
            s.sinceTime = old->sinceTime;
            s.velocity = old->velocity;
            if (_sampleTime - s.sinceTime >= kSpeedWindow) {
                s.velocity = (p - s.since) / static_cast<float>(_sampleTime - s.sinceTime);
                s.since = p;
                s.sinceTime = _sampleTime;
            } else if (_sampleTime > old->sampledAt) {
                // Whatever suddenly rushes off (the track at the end of part one) is seen to
                // at its first step, not a window later.
                Vec3 stepVelocity =
                    (p - old->position) / static_cast<float>(_sampleTime - old->sampledAt);
                if (stepVelocity.Length() > kMaxTargetSpeed) {
                    s.velocity = stepVelocity;
                    s.since = p;
                    s.sinceTime = _sampleTime;
                }
            }
            bool moved = (p - old->position).Length() > kStillSpeed * dt;
            s.stillSince = moved ? now : old->stillSince;
            // Physics moves things only in its steps, so a frame without one shows no motion;
            // unmoved for longer than a step it has stopped, whatever the last window said.
            if (now - s.stillSince > stepTime) {
                s.velocity = Vec3();
                s.since = p;
                s.sinceTime = _sampleTime;
            }
        }
        Attend(s, now);
    }
    _seen.swap(seen);
    FindComing(zone);
    if (!_lastZone || (zone.center - *_lastZone).Length() > kStillSpeed * dt)
        _zoneStillSince = now;
    _lastZone = zone.center;
}

double AutoPlayer::ArrivalOf(const Sighting& s, const StrikeZone& zone) const {
    return _sampleTime + (s.position.z - zone.center.z) / -s.velocity.z;
}

void AutoPlayer::FindComing(const StrikeZone& zone) {
    _coming.clear();
    _safeSeen.clear();
    _comingCenter = zone.center;
    _comingHalf = zone.half;
    for (size_t i = 0; i < _seen.size(); ++i) {
        const Sighting& s = _seen[i];
        if (s.safe)
            _safeSeen.push_back(i);
        if (!s.object.Get() || s.velocity.z >= -kStillSpeed)
            continue;
        if (std::fabs(s.position.x - zone.center.x) > zone.half.x + kLaneSlack)
            continue;
        // One that never arrives (an endless time) passes with no target.
        if (const double arrival = ArrivalOf(s, zone); std::isfinite(arrival))
            _coming.push_back({arrival, i});
    }
    std::sort(_coming.begin(), _coming.end(),
              [](const Coming& a, const Coming& b) { return a.arrival < b.arrival; });
}

void AutoPlayer::Attend(Sighting& s, double now) {
    if (_style.attention >= 1)
        return;
    // A moving target is judged once, as it comes; one at rest keeps asking for attention.
    const bool moving = s.velocity.Length() > kStillSpeed;
    if (s.attentionAt > -1e8 && (moving || now - s.attentionAt < kAttentionAgain))
        return;
    std::uniform_real_distribution<float> chance(0, 1);
    s.ignored = chance(_rng) >= _style.attention;
    s.attentionAt = now;
}

std::optional<AutoPlayer::Plan> AutoPlayer::Choose(const StrikeZone& zone, double now) {
    std::optional<Plan> best;
    for (const Sighting& s : _seen) {
        GameObject* object = s.object.Get();
        if (!object || s.struck || s.ignored || s.safe)
            continue;
        if (now - s.firstSeen < _style.reactionDelay)
            continue;
        std::optional<Plan> plan = PlanFor(s, zone, now);
        if (plan && (!best || plan->release < best->release))
            best = plan;
    }
    return best;
}

// A target that turned up after the plan was made (targets appear close to the hammer) and
// has to be struck first takes the finger, as long as it is not down yet.
void AutoPlayer::PreferEarlier(const StrikeZone& zone, double now) {
    std::optional<Plan> best = Choose(zone, now);
    if (best && best->target.Get() != _plan->target.Get() && best->release < _plan->press)
        _plan = best;
}

// Targets appear close to the hammer, so one may turn up beside the planned one after the plan
// was made (or show its speed only then): the press moves earlier to charge for it too, and a
// plan that can no longer charge enough is given up.
bool AutoPlayer::ChargesEnough(Plan& plan, const StrikeZone& zone, double now) {
    const float need = ChargeAround(zone, plan.arrival, false);
    if (plan.release - plan.press >= need)
        return true;
    const double earliest = Earliest(zone, now);
    const float margin = (_style.maxChargeMargin - _style.minChargeMargin) / 2;
    const double press = plan.release - std::min(need + margin, zone.maxForceTime);
    plan.press = std::max(press, earliest);
    return plan.release - plan.press >= need;
}

std::optional<AutoPlayer::Plan> AutoPlayer::PlanFor(const Sighting& s, const StrikeZone& zone,
                                                    double now) {
    const Vec3 p = s.position;
    const Vec3 c = zone.center;
    bool inLane = std::fabs(p.x - c.x) <= zone.half.x + kLaneSlack;
    bool inReach = p.y + kTargetHalfHeight >= c.y - zone.half.y && p.y <= c.y + zone.half.y;
    if (!inLane || !inReach)
        return std::nullopt;
    const double earliest = Earliest(zone, now);
    const float charge = ChargeFor(s, zone);
    Plan plan;
    plan.target = s.object;
    // What rushes by (the track racing off, the springs sliding in) is no target.
    if (s.velocity.Length() > kMaxTargetSpeed)
        return std::nullopt;
    if (s.velocity.z < -kStillSpeed) {
        plan.moving = true;
        // Coming towards the hammer: let go so the head is down as it passes.
        double arrival = ArrivalOf(s, zone);
        plan.arrival = arrival;
        std::uniform_real_distribution<double> jitter(-_style.timingJitter, _style.timingJitter);
        plan.release =
            arrival - zone.beat + jitter(_rng) + Normal(_style.timingError) + _style.timingBias;
        plan.press = plan.release - std::max(charge, ChargeAround(zone, arrival));
        if (arrival - now > _partOneLeft - kPartOneMargin)
            return std::nullopt;
        if (plan.press < earliest || !SafeAt(zone, arrival))
            return std::nullopt;
        return plan;
    }
    const double settle = kSettleTime + _style.reactionDelay;
    bool settled = now - s.stillSince >= settle && now - _zoneStillSince >= settle;
    if (!settled || std::fabs(p.z - c.z) > zone.half.z + kLaneSlack)
        return std::nullopt;
    plan.press = earliest;
    plan.release = earliest + charge;
    return plan;
}

bool AutoPlayer::StillComing(const Plan& plan) const {
    for (const Sighting& s : _seen)
        if (s.object.Get() == plan.target.Get())
            return s.velocity.z < -kStillSpeed && s.velocity.Length() <= kMaxTargetSpeed;
    return false;
}

bool AutoPlayer::SafeAt(const StrikeZone& zone, double hitTime) const {
    for (size_t i : _safeSeen) {
        const Sighting& s = _seen[i];
        if (!s.object.Get())
            continue;
        if (std::fabs(s.position.x - zone.center.x) > zone.half.x + kLaneSlack)
            continue;
        if (s.velocity.z >= -kStillSpeed) {
            if (std::fabs(s.position.z - zone.center.z) <= zone.half.z + kLaneSlack)
                return false;
            continue;
        }
        double arrival = ArrivalOf(s, zone);
        if (std::fabs(arrival - hitTime) < kSafeWindow)
            return false;
    }
    return true;
}

// Whatever else passes under the head with the target is judged by the same blow, so the
// blow is charged for the hardest of them.
float AutoPlayer::ChargeAround(const StrikeZone& zone, double hitTime, bool draw) {
    if (zone.center != _comingCenter || zone.half != _comingHalf)
        FindComing(zone);
    const double from = hitTime - kSafeWindow, to = hitTime + kSafeWindow;
    auto it = std::upper_bound(_coming.begin(), _coming.end(), from,
                               [](double t, const Coming& c) { return t < c.arrival; });
    _passing.clear();
    for (; it != _coming.end() && it->arrival < to; ++it)
        if (it->arrival > from)
            _passing.push_back(it->seen);
    // Charges are drawn in the order of the sightings, as a walk over all of them would.
    std::sort(_passing.begin(), _passing.end());
    float charge = 0;
    for (size_t i : _passing)
        if (_seen[i].object.Get())
            charge = std::max(charge, ChargeFor(_seen[i], zone, draw));
    return charge;
}

float AutoPlayer::ChargeFor(const Sighting& target, const StrikeZone& zone, bool draw) {
    if (_style.fixedCharge >= 0) {
        const float hold = _style.fixedCharge + (draw ? Normal(_style.holdSpread) : 0);
        return std::clamp(hold, kShortestHold, kLongestHold);
    }
    float goodForce = 0;
    target.goodForce.Read(goodForce);
    std::uniform_real_distribution<float> margin(_style.minChargeMargin, _style.maxChargeMargin);
    const float m = draw ? margin(_rng) + Normal(_style.chargeError) : _style.minChargeMargin;
    return std::clamp(goodForce * zone.maxForceTime + m, kShortestHold, zone.maxForceTime);
}

float AutoPlayer::Normal(float spread) {
    if (spread <= 0)
        return 0;
    std::normal_distribution<float> error(0, spread);
    return error(_rng);
}

std::optional<AutoPlayer::Plan> AutoPlayer::Blind(const StrikeZone& zone, double now) {
    if (_style.patience < 0 || _style.pauseMedian < 0 || now < _rested + _style.patience)
        return std::nullopt;
    Plan plan;
    plan.press = now;
    const float hold = _style.fixedCharge >= 0 ? _style.fixedCharge : zone.maxForceTime / 2;
    plan.release = now + std::clamp(hold + Normal(_style.holdSpread), kShortestHold, kLongestHold);
    return plan;
}

double AutoPlayer::Earliest(const StrikeZone& zone, double now) const {
    if (_style.pauseMedian >= 0)
        return std::max(now, _rested);
    return std::max(now, _lastRelease + zone.resetTime + kResetSlack);
}

void AutoPlayer::Released(double now) {
    _lastRelease = now;
    if (_style.pauseMedian >= 0)
        _rested = now + _style.pauseMedian * std::exp(Normal(_style.pauseSpread));
}

void AutoPlayer::Carry(double now, std::vector<PointerEvent>& out) {
    if (!_plan)
        return;
    if (!_holding && now >= _plan->press) {
        out.push_back(Event(PointerEvent::Kind::Down, _style.touchPoint));
        _holding = true;
    }
    if (_holding && now >= _plan->release) {
        out.push_back(Event(PointerEvent::Kind::Up, _style.touchPoint));
        _holding = false;
        Released(now);
        ++_strikes;
        for (Sighting& s : _seen)
            if (s.object.Get() == _plan->target.Get()) {
                s.struck = true;
                s.struckAt = now;
            }
        _plan.reset();
    }
}

}  // namespace game
