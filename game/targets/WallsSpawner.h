#pragma once
// Chains wall pieces for as long as the scene lives, from the moment it begins (walls are
// scenery, so they run before the first tap and after part one as well). A destroying volume
// may take the newest wall, "Connection" and all: the next wall then goes where that one stood
// (relative to the walls' parent), so a volume at either end of the track takes every wall made
// there and the number of walls stays bounded while nothing moves.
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
    // Where the newest wall was placed, in _baseParent's space.
    engine::Vec3 _newestLocal;
    bool _placedOne = false;

    engine::Routine IESpawnWalls();
    // Places one wall at _lastWall and moves _lastWall on; false when the chain cannot go on.
    bool PlaceWall();
    engine::Vec3 WhereTheNewestStood() const;
};

}  // namespace game
