/*
 * Builds a chain of walls from a routine that places one, waits _spawnTime and repeats until a
 * placement fails. PlaceWall puts a clone at the point in _lastWall, then makes the clone's own
 * "Connection" child the point for the next. It also notes the spot in the parent's space, which
 * WhereTheNewestStood turns back into a world position once that child is gone.
 */
#include "game/targets/WallsSpawner.h"

using namespace engine;

namespace game {

void WallsSpawner::Describe(FieldVisitor& v) {
    v("_wallsPrefab", _wallsPrefab);
    v("_baseParent", _baseParent);
    v("_spawnTime", _spawnTime, Range(kMinSpawnTime, kMaxSpawnTime, "seconds"));
    v("_lastWall", _lastWall);
}

void WallsSpawner::Validate(Validation& check) const {
    check.Require(!_lastWall.Empty(), "_lastWall", "the point where the first wall goes");
}

void WallsSpawner::Start() {
    _spawnCor = StartRoutine(IESpawnWalls());
}

Routine WallsSpawner::IESpawnWalls() {
    if (_baseParent.Empty())
        co_return;
    // Every way out of PlaceWall that fails ends the routine, so a broken template list never
    // spins without waiting.
    while (PlaceWall())
        co_await Wait::Seconds(_spawnTime);
}

bool WallsSpawner::PlaceWall() {
    Transform* at = _lastWall.Get();
    // An empty _lastWall is an error only before the first wall; later it means the newest wall
    // was destroyed.
    if (!at && !_placedOne) {
        Log::Error("WallsSpawner has no wall to attach the next one to");
        return false;
    }
    const Vec3 where = at ? at->Position() : WhereTheNewestStood();
    GameObject* wall = SpawnRandom<GameObject>(_wallsPrefab);
    if (!wall)
        return false;
    wall->transform().SetPosition(where);
    wall->transform().SetParent(_baseParent.Get(), true);
    Transform* connection = wall->transform().Find("Connection");
    if (!connection) {
        Log::Error("wall '" + wall->name + "' has no child named Connection");
        return false;
    }
    _lastWall = connection;
    Transform* base = _baseParent.Get();
    // With an unrotated, unscaled parent at x = 10, a wall placed at x = 12 is stored as 2; if the
    // parent moves to 7, the spot reads back as 9.
    _newestLocal = base ? base->InverseTransformPoint(where) : where;
    _placedOne = true;
    return true;
}

Vec3 WallsSpawner::WhereTheNewestStood() const {
    Transform* base = _baseParent.Get();
    return base ? base->TransformPoint(_newestLocal) : _newestLocal;
}

}  // namespace game
