#pragma once
// Chains track blocks during part one, each attached at the connection point of the one
// before, under the moving base.
#include "engine/core/Core.h"
#include "game/core/Signal.h"
#include "game/targets/SpawnInstruction.h"

namespace game {

class Block;

class BlockSpawner : public SpawnInstruction {
    ENGINE_COMPONENT(BlockSpawner)
public:
    static engine::Handle<BlockSpawner> main;

    using OnBlockSpawned = Signal<engine::Transform*>;
    // Raised with the new block in place but not yet under the base parent.
    Sink<OnBlockSpawned> OnBlockSpawnEvent{_onBlockSpawnEvent};

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::Validation& check) const override;
    void Awake() override {
        SpawnInstruction::Awake();
        main = this;
    }
    void Start() override;

    void Stop();

private:
    // Raised by this class only; the sinks above let others connect.
    OnBlockSpawned _onBlockSpawnEvent{"BlockSpawner", "OnBlockSpawnEvent"};

    TemplateList _blockPrefabs;  // each carrying a Block
    engine::Handle<engine::Transform> _baseParent;
    // Seconds between two pieces: with no pause the chain grows by one a frame.
    float _spawnTime = 1;
    engine::Handle<Block> _lastBlock;
    engine::RoutineHandle _spawnCor;

    void OnGameStarted();
    engine::Routine IESpawnBlocks();
    // Attaches one block to the last one; false when the chain cannot go on.
    bool PlaceBlock();
};

}  // namespace game
