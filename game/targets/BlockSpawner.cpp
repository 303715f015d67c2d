/*
 * Grows the track by one block at a time, from the game's start to the end of part one. The
 * level's events start and stop a routine, which calls PlaceBlock until that returns false. The
 * chain hangs on _lastBlock: it begins as a block set in the scene and then becomes each new block
 * in turn, which tells the next one where to attach.
 */
#include "game/targets/BlockSpawner.h"

#include "game/level/LevelManager.h"
#include "game/targets/Block.h"

using namespace engine;

namespace game {

Handle<BlockSpawner> BlockSpawner::main;

void BlockSpawner::Describe(FieldVisitor& v) {
    v("_blockPrefabs", _blockPrefabs);
    v("_baseParent", _baseParent);
    v("_spawnTime", _spawnTime, Range(kMinSpawnTime, kMaxSpawnTime, "seconds"));
    v("_lastBlock", _lastBlock);
}

void BlockSpawner::Validate(Validation& check) const {
    bool blocks = true;
    for (const TemplateRef& t : _blockPrefabs)
        blocks = blocks && t.Get() && t.Get()->GetComponent<Block>();
    check.Require(blocks, "_blockPrefabs", "templates that carry a Block");
    check.Require(!_lastBlock.Empty(), "_lastBlock", "the block the first new one attaches to");
}

void BlockSpawner::Start() {
    if (LevelManager* level = LevelManager::main.Get()) {
        level->OnGameStartedEvent.Add(this, &BlockSpawner::OnGameStarted);
        level->OnFirstPartEndedEvent.Add(this, &BlockSpawner::Stop);
    }
}

void BlockSpawner::OnGameStarted() {
    _spawnCor = StartRoutine(IESpawnBlocks());
}

void BlockSpawner::Stop() {
    StopRoutine(_spawnCor);
}

// The first block comes at once and the wait follows: with _spawnTime 2, blocks are placed at
// about 0, 2 and 4 seconds.
Routine BlockSpawner::IESpawnBlocks() {
    if (_baseParent.Empty())
        co_return;
    // Every failure ends the chain, so a broken template never spins without waiting.
    while (PlaceBlock())
        co_await Wait::Seconds(_spawnTime);
}

bool BlockSpawner::PlaceBlock() {
    Block* last = _lastBlock.Get();
    // Looked up at each placing, since the end of the track is a different block every time.
    Transform* at = last ? last->ConnectionTransform.Get() : nullptr;
    if (!at) {
        Log::Error("BlockSpawner: the last block has no ConnectionTransform");
        return false;
    }
    GameObject* clone = SpawnRandom<GameObject>(_blockPrefabs);
    if (!clone)
        return false;
    clone->transform().SetPosition(at->Position());
    _onBlockSpawnEvent.Raise(&clone->transform());
    clone->transform().SetParent(_baseParent.Get(), true);
    Block* block = clone->GetComponent<Block>();
    if (!block) {
        Log::Error("BlockSpawner: block '" + clone->name + "' carries no Block");
        return false;
    }
    // Moved on only once the Block is found, so the chain's end is a block that can be asked for
    // its connection point.
    _lastBlock = block;
    return true;
}

}  // namespace game
