/*
 * Fills the block with its row of pieces once, at Start; a count of zero leaves it bare without a
 * complaint, while a missing list or start point is logged.
 */
#include "game/targets/Block.h"

using namespace engine;

namespace game {

void Block::Describe(FieldVisitor& v) {
    v("_toCreate", _toCreate);
    v("ConnectionTransform", ConnectionTransform);
    v("_count", _count, Range(0, 100, "pieces"));
    v("_startPoint", _startPoint);
    v("_xMod", _xMod, Range(-100, 100, "metres"));
}

void Block::Validate(Validation& check) const {
    check.Require(_count <= 0 || !_toCreate.empty(), "_toCreate", "at least one piece template");
    check.Require(_count <= 0 || !_startPoint.Empty(), "_startPoint", "a transform");
}

void Block::Start() {
    if (_count <= 0)
        return;
    if (_toCreate.empty()) {
        Log::Error("Spawn List is NULL");
        return;
    }
    if (_startPoint.Empty()) {
        Log::Error("Block '" + gameObject().name + "' has no _startPoint");
        return;
    }
    for (int i = 0; i < _count; ++i)
        LayOutPiece(i);
}

void Block::LayOutPiece(int index) {
    // Read anew for every piece: a template's Awake may move things around.
    Vec3 p = _startPoint->Position() + Vec3::Forward() * _xMod * static_cast<float>(index);
    int pick = _random->Range(0, static_cast<int>(_toCreate.size()));
    GameObject* piece =
        scene().Instantiate(_toCreate[static_cast<size_t>(pick)], p, Quat::Identity());
    if (!piece)
        return;
    piece->transform().SetParent(&transform(), true);
    // Set again after parenting, so the piece ends at p even if its own Awake moved it.
    piece->transform().SetPosition(p);
}

}  // namespace game
