/*
 * Builds a row of clones under one parent when part one ends, then moves that parent so the row
 * travels as a whole. Create reads how many bounces are left, GetPos gives each slot its position,
 * and Place makes the clone and, for a spring, sets its price.
 */
#include "game/closing/PartTwoMain.h"

#include "game/closing/BounceHittable.h"
#include "game/core/Utils.h"
#include "game/level/LevelManager.h"

using namespace engine;

namespace game {

void PartTwoMain::Describe(FieldVisitor& v) {
    v("_prefab", _prefab);
    v("_offset", _offset);
    v("_parent", _parent);
    v("_finalHitPoint", _finalHitPoint);
    v("_targetPos", _targetPos);
    v("_duration", _duration, Range(0, 60, "seconds"));
    v("_firstPrice", _firstPrice, Range(0, 100000, "points"));
    v("_priceStep", _priceStep, Range(0, 100000, "points"));
}

void PartTwoMain::Start() {
    if (LevelManager* level = LevelManager::main.Get())
        level->OnFirstPartEndedEvent.Add(this, &PartTwoMain::StartMoving);
}

void PartTwoMain::StartMoving() {
    Handle<Transform> parent = _parent;
    if (!parent)
        return;
    parent->gameObject().SetActive(true);
    // Has to come before the slide: slots are computed from the parent's current position, which
    // the routine then changes.
    Create();
    Vec3 start = parent->Position();
    Vec3 target = _targetPos;
    StartRoutine(Utils::LerpFloat(_duration, [=](float t) {
        if (Transform* p = parent.Get())
            p->SetPosition(start + (target - start) * Mathf::Clamp01(t));
    }));
}

void PartTwoMain::Create() {
    if (!_parent)
        return;
    int n = 0;
    if (LevelManager* level = LevelManager::main.Get())
        n = level->BounceCountLeft();
    for (int index = 0; index < n; ++index)
        Place(_prefab, index, _firstPrice + index * _priceStep, true);
    // Takes the slot after the last spring: with 3 bounces left the springs fill 0 to 2 and this
    // goes to 3. With none left it stands at the parent's own position.
    Place(_finalHitPoint, n, 0, false);
}

Vec3 PartTwoMain::GetPos(int index) const {
    Vec3 root = _parent ? _parent->Position() : Vec3{};
    return root + _offset * static_cast<float>(index);
}

void PartTwoMain::Place(const TemplateRef& source, int index, int price, bool spring) {
    GameObject* clone = scene().Instantiate(source, GetPos(index), Quat::Identity());
    if (!clone)
        return;
    clone->transform().SetParent(_parent.Get(), true);
    // The final point has no price, so the 0 passed for it goes unused.
    if (!spring)
        return;
    if (BounceHittable* bounce = clone->GetComponent<BounceHittable>())
        bounce->SetScore(price);
}

}  // namespace game
