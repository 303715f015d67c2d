#pragma once
// The player's two numbers and their counters: the level's score (good hits raise it, failed
// hits and part two's jumps spend it) and the coin total, which lives as long as the process
// so that it survives every restart of the level. Collected coins fly to the coin counter.
#include <string>

#include "engine/core/Core.h"
#include "engine/ui/Text.h"

namespace game {

class Hittable;

class LevelProgress : public engine::Component {
    ENGINE_COMPONENT(LevelProgress)
public:
    static engine::Handle<LevelProgress> main;

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override { main = this; }
    void Start() override;

    int Score() const { return _score; }
    void SetScore(int score) { _score = score; }
    static int Coins() { return _coins; }
    static void SetCoins(int coins) { _coins = coins; }

    // Whether the score can pay a jump of `count`. A score that is not above the price loses
    // the level, though an exactly equal one still pays (and drops to 0).
    bool CanHit(int count);
    // A struck coin: adds its worth (its Coins), flies an icon from its place to the counter,
    // destroys it. Taken as the Hittable it is, so the level needs nothing of the targets.
    void AddCoins(Hittable& coins);
    // `count` coins flying from world position `pos`.
    void AddCoins(engine::Vec3 pos, int count);
    void MinusScore(int amount);
    void MinusScore(Hittable* amount);
    void MinusCoins();
    // Pays `amount` coins from the total (the shop's price); false, and nothing paid, when the
    // total is short of it.
    bool SpendCoins(int amount);

private:
    // Static: a reload of the level scene keeps it; nothing saves it.
    static inline int _coins = 0;
    int _score = 0;  // points at the start: part three cashes every 10 as a coin
    engine::Handle<engine::Text> _currentScoreUGUI;
    engine::Handle<engine::Text> _currentCoinsUGUI;
    engine::TemplateRef _coinsPrefab;
    engine::Handle<engine::RectTransform> _coinsParent;
    engine::Handle<engine::RectTransform> _coinsAnimationTarget;
    engine::Handle<engine::RectTransform> _weightTransform;

    void ApplyScore(Hittable* hittable);
    void ApplyCoins(Hittable* hittable);
    void ChangeScore(int delta);
    void ChangeCoins(int delta);
    void FlyIcon(engine::Vec3 worldFrom);
    void AnimateView(engine::Transform* targetTransform);
};

}  // namespace game
