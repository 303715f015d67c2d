#pragma once
// Brings the objects to strike during part one: after a randomised pause, mostly a nail, one
// cycle in five a bonus object first. At the end of part one it clears what it brought.
#include <functional>
#include <vector>

#include "engine/core/Core.h"
#include "game/core/Signal.h"
#include "game/targets/SpawnInstruction.h"

namespace game {

class Hittable;
class HittableWithForce;
class SafeObjects;

class HammerTargetSpawner : public SpawnInstruction {
    ENGINE_COMPONENT(HammerTargetSpawner)
public:
    // Offered to listeners but not raised: nothing in the game needs them yet.
    using OnNailSpawned = Signal<HittableWithForce*>;
    using OnSafeSpawned = Signal<SafeObjects*>;
    Sink<OnNailSpawned> OnNailSpawnedEvent{_onNailSpawnedEvent};
    Sink<OnSafeSpawned> OnSafeObjectSpawnedEvent{_onSafeObjectSpawnedEvent};

    // Where the pauses and the bonus draw come from: uniform in [min, max]. The spawner's own
    // stream by default; tests script exact draws through it.
    using FloatSource = std::function<float(float min, float max)>;
    void SetRandomSource(FloatSource source) { _randomSource = std::move(source); }

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::Validation& check) const override;
    void Start() override;

    // Stops spawning and destroys every spawned object that is still in the scene.
    void Stop();

    // Every object spawned in this scene, in spawn order; destroyed ones read empty.
    const std::vector<engine::Handle<engine::GameObject>>& AllSpawned() const {
        return _allSpawned;
    }

private:
    // Raised by this class only; the sinks above let others connect.
    OnNailSpawned _onNailSpawnedEvent{"HammerTargetSpawner", "OnNailSpawnedEvent"};
    OnSafeSpawned _onSafeObjectSpawnedEvent{"HammerTargetSpawner", "OnSafeObjectSpawnedEvent"};

    TemplateList _nailPrefabs;
    TemplateList _bonusObjects;
    TemplateList _safePrefabs;  // configured, but no cycle draws from it
    // Seconds before each cycle, plus a random extra of 0 to _randomRange.
    float _spawnTime = 1;
    float _randomRange = 0;
    engine::Handle<engine::Transform> _spawnPoint;
    engine::Handle<engine::Transform> _parentTransform;
    engine::RoutineHandle _spawnCor;
    // Objects, not their Hittables: a struck nail loses its Hittable but stays in the scene,
    // and still has to be cleared at the end of part one.
    std::vector<engine::Handle<engine::GameObject>> _allSpawned;
    FloatSource _randomSource;

    void OnGameStarted();
    float Draw(float min, float max);
    using SpawnInstruction::Spawn;
    // Clones a random template of the list, places it at the spawn point under the parent and
    // lists it; null when the list is empty (or the template carries no Hittable).
    Hittable* Spawn(const TemplateList& list);
    engine::Routine IESpawnTargets();
};

}  // namespace game
