#include "game/closing/FinalPigCoinsAnimation.h"

#include "game/closing/FinalHitMechanism.h"
#include "game/core/Utils.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelProgress.h"

using namespace engine;

namespace game {

Handle<FinalPigCoinsAnimation> FinalPigCoinsAnimation::main;

namespace {
constexpr int kScorePerCoin = 10;
constexpr float kDropHeight = 5;
}  // namespace

void FinalPigCoinsAnimation::Describe(FieldVisitor& v) {
    v("_coinsMinusDelay", _coinsMinusDelay, Range(0, 60, "seconds"));
    v("_coinsUIPrefab", _coinsUIPrefab);
    v("_coinsUITransform", _coinsUITransform);
    v("_coinsUITarget", _coinsUITarget);
    v("_weightUI", _weightUI);
    v("_coinsUIMoveDuration", _coinsUIMoveDuration, Range(0, 60, "seconds"));
    v("_coinsPrefab", _coinsPrefab);
    v("_objectCoinsTarget", _objectCoinsTarget);
    v("_coinsObjectMoveDuration", _coinsObjectMoveDuration, Range(0, 60, "seconds"));
    v("_noCoinsEndDelay", _noCoinsEndDelay, Range(0, 60, "seconds"));
}

void FinalPigCoinsAnimation::Start() {
    if (LevelManager* level = LevelManager::main.Get())
        level->OnSecondPartEndedEvent.Add(this, &FinalPigCoinsAnimation::StartAnimation);
}

void FinalPigCoinsAnimation::StartAnimation() {
    // Looked up now: the piggy bank may be part of what part two laid out.
    if (GameObject* pig = scene().FindWithTag("FinalPig"))
        _objectCoinsTarget = &pig->transform();
    StartRoutine(MinusCoins());
}

Routine FinalPigCoinsAnimation::MinusCoins() {
    LevelProgress* progress = LevelProgress::main.Get();
    int count = progress ? progress->Score() / kScorePerCoin : 0;
    if (FinalHitMechanism* launcher = FinalHitMechanism::main.Get())
        launcher->SetMaxCount(count);
    // A score too small for a single coin would leave the launcher unarmed and the level
    // stuck, and arming it empty would only fire nothing: the level ends here, with a pause
    // long enough to see the score that could not pay.
    if (count <= 0) {
        co_await Wait::Seconds(_noCoinsEndDelay);
        if (LevelManager* level = LevelManager::main.Get())
            level->EndLevel();
        co_return;
    }
    for (int i = 0; i < count; ++i) {
        co_await Wait::Seconds(_coinsMinusDelay);
        if (LevelProgress* p = LevelProgress::main.Get())
            p->MinusScore(kScorePerCoin);
        MoveUICoins(i == count - 1);
    }
}

void FinalPigCoinsAnimation::MoveUICoins(bool last) {
    Transform* from = _coinsUITransform.Get();
    Transform* to = _coinsUITarget.Get();
    GameObject* icon = nullptr;
    if (from)
        icon = scene().Instantiate(_coinsUIPrefab, from->Parent(), false);
    Handle<GameObject> iconHandle = icon;
    Handle<Transform> weight = _weightUI;
    Vec3 start = from ? from->LocalPosition() : Vec3{};
    Vec3 end = to ? to->LocalPosition() : start;
    StartRoutine(Utils::LerpFloat(
        _coinsUIMoveDuration,
        [=, this](float t) {
            GameObject* obj = iconHandle.Get();
            if (!obj)
                return;
            // The pull point is read at every step, so moving it reshapes the rest of the path.
            Vec3 pull = weight ? weight->LocalPosition() : (start + end) * 0.5f;
            obj->transform().SetLocalPosition(Utils::GetBezierPos(start, end, pull, t));
            if (t == 1)
                scene().Destroy(obj);
        },
        [this, last] { MoveObjectCoins(last); }));
}

void FinalPigCoinsAnimation::MoveObjectCoins(bool last) {
    Handle<GameObject> coin = scene().Instantiate(_coinsPrefab);
    Transform* pig = _objectCoinsTarget.Get();
    Vec3 end = pig ? pig->Position() : Vec3{};
    Vec3 start = end + Vec3::Up() * kDropHeight;
    StartRoutine(Utils::LerpFloat(_coinsObjectMoveDuration, [=, this](float t) {
        if (GameObject* obj = coin.Get())
            obj->transform().SetPosition(start + (end - start) * Mathf::Clamp01(t));
        if (t != 1)
            return;
        if (GameObject* obj = coin.Get())
            scene().Destroy(obj);
        _onCoinCollectedEvent.Raise();
        if (last)
            _onLastCoinFinished.Raise();
    }));
}

}  // namespace game
