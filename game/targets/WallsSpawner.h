#pragma once
// Chains wall pieces for as long as the scene lives, from the moment it begins (walls are
// scenery, so they run before the first tap and after part one as well).
#include "engine/core/Core.h"
#include "game/targets/SpawnInstruction.h"

namespace game {

class WallsSpawner : public SpawnInstruction {
    ENGINE_COMPONENT(WallsSpawner)
public:
    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::Validation& check) const override;
    void Start() override;

private:
    TemplateList _wallsPrefab;  // each with a direct child named "Connection"
    engine::Handle<engine::Transform> _baseParent;
    // Seconds between two pieces, 0.1 to 60: with no pause the chain grows by one a frame.
    float _spawnTime = 1;
    engine::RoutineHandle _spawnCor;
    engine::Handle<engine::Transform> _lastWall;

    engine::Routine IESpawnWalls();
    // Places one wall at _lastWall and moves _lastWall on; false when the chain cannot go on.
    bool PlaceWall();
};

}  // namespace game
