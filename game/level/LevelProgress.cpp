/*
 * Keeps the score and the coin total, and moves the counters and coin icons that show them. Good
 * and bad hits arrive through the HammerEvents signals connected in Start, while other code calls
 * the public methods directly. Both routes end in ChangeScore or ChangeCoins, which clamp the sum,
 * rewrite the counter's text and pop it. The icon's flight is a look alone: the coins are already
 * counted when it starts.
 */
#include "game/level/LevelProgress.h"

#include <algorithm>
#include <limits>

#include "engine/scene3d/Camera.h"
#include "game/core/HammerEvents.h"
#include "game/core/Hittable.h"
#include "game/core/Utils.h"
#include "game/level/LevelManager.h"

using namespace engine;

namespace game {

Handle<LevelProgress> LevelProgress::main;

namespace {
constexpr float kFlightTime = 0.5f;
constexpr float kIconRestTime = 1.0f;
constexpr float kPopTime = 0.1f;
constexpr float kPopScale = 1.5f;

// Sums stop at the ends of int instead of wrapping round: the coin total outlives every restart
// of the level, and a run left for days must not turn it negative.
int Saturated(int value, int delta) {
    // Added in long long, since the int sum could overflow before the clamp saw it: 2147483647 + 1
    // stays 2147483647.
    const long long sum = static_cast<long long>(value) + delta;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

void Show(const Handle<Text>& counter, int value) {
    if (Text* text = counter.Get())
        text->text = std::to_string(value);
}
}  // namespace

void LevelProgress::Describe(FieldVisitor& v) {
    // Of the two numbers only the score is a field of the component; the coin total is static and
    // so is left out.
    v("_score", _score, Range(0, 100000, "points"));
    v("_currentScoreUGUI", _currentScoreUGUI);
    v("_currentCoinsUGUI", _currentCoinsUGUI);
    v("_coinsPrefab", _coinsPrefab);
    v("_coinsParent", _coinsParent);
    v("_coinsAnimationTarget", _coinsAnimationTarget);
    v("_weightTransform", _weightTransform);
}

void LevelProgress::Start() {
    // The coin total may already be above 0 here, carried over from the level before the reload.
    Show(_currentScoreUGUI, _score);
    Show(_currentCoinsUGUI, _coins);
    if (HammerEvents* hammer = HammerEvents::main.Get()) {
        // Score before coins on a good hit.
        hammer->OnHammerGoodHitHittableEvent.Add(this, &LevelProgress::ApplyScore);
        hammer->OnHammerBadHitHittableEvent.Add(this, &LevelProgress::MinusScore);
        hammer->OnHammerGoodHitHittableEvent.Add(this, &LevelProgress::ApplyCoins);
    }
}

// Not a plain query: it can end the level. For a price of 10, a score of 11 returns true and
// nothing else happens, 10 loses the level yet returns true, and 9 loses it and returns false. The
// price itself is not taken here.
bool LevelProgress::CanHit(int count) {
    if (_score > count)
        return true;
    if (LevelManager* level = LevelManager::main.Get())
        level->LooseLevel();
    return _score >= count;
}

void LevelProgress::AddCoins(Hittable& coins) {
    ChangeCoins(coins.Coins());  // even a coin worth 0 pops and flies
    FlyIcon(coins.transform().Position());
    // Last, once the coin's worth and position have been read.
    scene().Destroy(&coins.gameObject());
}

// What a coin object collected at pos would do, without making one only to destroy it: such a
// coin would carry nothing but the amount and the starting point.
void LevelProgress::AddCoins(Vec3 pos, int count) {
    ChangeCoins(count);
    FlyIcon(pos);
}

void LevelProgress::MinusScore(int amount) {
    if (amount != 0)
        ChangeScore(-amount);
}

void LevelProgress::MinusScore(Hittable* amount) {
    if (amount)
        MinusScore(amount->Score());
}

void LevelProgress::MinusCoins() {
    ChangeCoins(-1);
}

bool LevelProgress::SpendCoins(int amount) {
    // Past this check amount lies between 0 and _coins, so the payment cannot take the total below
    // 0. A price of 0 succeeds without popping the counter.
    if (amount < 0 || amount > _coins)
        return false;
    if (amount > 0)
        ChangeCoins(-amount);
    return true;
}

void LevelProgress::ApplyScore(Hittable* hittable) {
    // A target worth 0 leaves the counter still, unlike a collected coin.
    if (hittable && hittable->Score() != 0)
        ChangeScore(hittable->Score());
}

void LevelProgress::ApplyCoins(Hittable* hittable) {
    if (hittable && hittable->Coins() != 0)
        ChangeCoins(hittable->Coins());
}

void LevelProgress::ChangeScore(int delta) {
    _score = Saturated(_score, delta);
    Show(_currentScoreUGUI, _score);
    if (Text* text = _currentScoreUGUI.Get())
        AnimateView(&text->transform());
}

void LevelProgress::ChangeCoins(int delta) {
    _coins = Saturated(_coins, delta);
    Show(_currentCoinsUGUI, _coins);
    if (Text* text = _currentCoinsUGUI.Get())
        AnimateView(&text->transform());
}

void LevelProgress::FlyIcon(Vec3 worldFrom) {
    RectTransform* parent = _coinsParent.Get();
    RectTransform* target = _coinsAnimationTarget.Get();
    RectTransform* weight = _weightTransform.Get();
    Camera* camera = Camera::Main();
    // Checked before the icon is made, so a scene lacking one of these shows no flight and leaves
    // no stray icon behind.
    if (!parent || !target || !weight || !camera)
        return;
    GameObject* icon = scene().Instantiate(_coinsPrefab, parent);
    if (!icon)
        return;
    // On the overlay canvas world positions are pixels.
    Vec3 start = camera->WorldToScreenPoint(worldFrom);
    Vec3 end = target->Position();
    Vec3 bend = weight->Position();
    icon->transform().SetPosition(start);
    // The callbacks run on later frames, when the icon may be gone, so they hold a handle and look
    // it up each time.
    Handle<GameObject> flying(icon);
    StartRoutine(Utils::LerpFloat(
        kFlightTime,
        [flying, start, end, bend](float t) {
            if (GameObject* o = flying.Get())
                o->transform().SetPosition(Utils::GetBezierPos(start, end, bend, t));
        },
        [flying] {
            if (GameObject* o = flying.Get())
                o->scene().Destroy(o, kIconRestTime);
        },
        false, false));
}

void LevelProgress::AnimateView(Transform* targetTransform) {
    Handle<Transform> view(targetTransform);
    StartRoutine(Utils::LerpFloat(
        kPopTime,
        [view](float t) {
            // PingPong folds t into a rise and a fall: t = 0.25 gives s = 0.5 and scale 1.25, t =
            // 0.5 gives the peak of 1.5, t = 1 is back at 1. The scales are absolute, so pops that
            // overlap do not add up.
            float s = Mathf::Clamp01(Mathf::SmoothStep01(2 * Mathf::PingPong(t, 0.5f)));
            if (Transform* v = view.Get())
                v->SetLocalScale(Vec3::One() + (Vec3::One() * kPopScale - Vec3::One()) * s);
        },
        [view] {
            if (Transform* v = view.Get())
                v->SetLocalScale(Vec3::One());
        },
        false, false));
}

}  // namespace game
