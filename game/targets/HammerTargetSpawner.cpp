#include "game/targets/HammerTargetSpawner.h"

#include "game/core/Hittable.h"
#include "game/level/LevelManager.h"

using namespace engine;

namespace game {

namespace {
bool AllCarryHittable(const SpawnInstruction::TemplateList& list) {
    for (const TemplateRef& t : list)
        if (!t.Get() || !t.Get()->GetComponent<Hittable>())
            return false;
    return true;
}
}  // namespace

void HammerTargetSpawner::Describe(FieldVisitor& v) {
    v("_nailPrefabs", _nailPrefabs);
    v("_bonusObjects", _bonusObjects);
    v("_safePrefabs", _safePrefabs);
    v("_spawnTime", _spawnTime, Range(kMinSpawnTime, kMaxSpawnTime, "seconds"));
    v("_randomRange", _randomRange, Range(0, kMaxSpawnTime, "seconds"));
    v("_spawnPoint", _spawnPoint);
    v("_parentTransform", _parentTransform);
}

void HammerTargetSpawner::Validate(Validation& check) const {
    check.Require(AllCarryHittable(_nailPrefabs), "_nailPrefabs", "templates with a Hittable");
    check.Require(AllCarryHittable(_bonusObjects), "_bonusObjects", "templates with a Hittable");
    check.Require(AllCarryHittable(_safePrefabs), "_safePrefabs", "templates with a Hittable");
    check.Require(!_spawnPoint.Empty(), "_spawnPoint", "a transform");
}

void HammerTargetSpawner::Start() {
    if (LevelManager* level = LevelManager::main.Get()) {
        level->OnGameStartedEvent.Add(this, &HammerTargetSpawner::OnGameStarted);
        level->OnFirstPartEndedEvent.Add(this, &HammerTargetSpawner::Stop);
    }
}

void HammerTargetSpawner::OnGameStarted() {
    _spawnCor = StartRoutine(IESpawnTargets());
}

void HammerTargetSpawner::Stop() {
    StopRoutine(_spawnCor);
    // Objects the destroying volume already took read empty and are skipped. The list is
    // kept, so a second Stop finds nothing left to destroy.
    for (const Handle<GameObject>& spawned : _allSpawned)
        if (GameObject* object = spawned.Get())
            scene().Destroy(object);
}

float HammerTargetSpawner::Draw(float min, float max) {
    return _randomSource ? _randomSource(min, max) : _random->Range(min, max);
}

Hittable* HammerTargetSpawner::Spawn(const TemplateList& list) {
    GameObject* clone = SpawnRandom<GameObject>(list);
    if (!clone)
        return nullptr;
    // The spawn point's local numbers are used as a world position: the scene data hangs it
    // at the root, where the two agree.
    if (Transform* point = _spawnPoint.Get())
        clone->transform().SetPosition(point->LocalPosition());
    clone->transform().SetParent(_parentTransform.Get(), true);
    _allSpawned.emplace_back(clone);
    return clone->GetComponent<Hittable>();
}

Routine HammerTargetSpawner::IESpawnTargets() {
    if (_nailPrefabs.empty())
        co_return;
    while (true) {
        co_await Wait::Seconds(_spawnTime + Draw(0, _randomRange));
        // r >= 0.8, not > 0.8: a draw of exactly 0.8 brings a bonus object.
        if (Draw(0, 1) >= 0.8f) {
            // An empty bonus list has been reported by the pick; the nail still comes.
            if (Hittable* bonus = Spawn(_bonusObjects))
                co_await Wait::Seconds(bonus->WaitTime());
        }
        if (Hittable* nail = Spawn(_nailPrefabs))
            co_await Wait::Seconds(nail->WaitTime());
    }
}

}  // namespace game
