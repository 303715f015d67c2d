#include "game/closing/FinalHitCoinsCreator.h"

#include <string>

#include "engine/core/RectTransform.h"
#include "engine/scene3d/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/Utils.h"
#include "game/hammer/Hammer.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelProgress.h"

using namespace engine;

namespace game {

Handle<FinalHitCoinsCreator> FinalHitCoinsCreator::main;

namespace {
// Slow motion, in real seconds from the launch.
constexpr float kSlowMotionDelay = 0.01f;
constexpr float kSlowMotionScale = 0.1f;
constexpr float kSlowMotionHold = 1.5f;
constexpr float kSlowMotionFade = 1;
// The close, in scaled seconds.
constexpr float kScoringWait = 4;
constexpr float kEndWait = 1.6f;
// The pop-up rises this many screen pixels while it grows and fades.
constexpr float kPopUpRise = 500;
constexpr float kPopUpGrowth = 3;
constexpr float kPopUpDuration = 1.5f;
}  // namespace

void FinalHitCoinsCreator::Describe(FieldVisitor& v) {
    v("finalHitMechanism", finalHitMechanism);
    v("_allTransforms", _allTransforms);
    v("_offset", _offset);
    v("_prefab", _prefab);
    v("_createPoint", _createPoint);
    v("_scoreMesh", _scoreMesh);
    v("_popUpColor", _popUpColor);
    v("_bonusScene", _bonusScene);
    v("_speed", _speed);
    v("_speedPerForce", _speedPerForce);
    v("_speedSpread", _speedSpread);
    v("_keepPopUp", _keepPopUp);
    v("_keptPopUpAt", _keptPopUpAt);
    v("_keptPopUpGrowth", _keptPopUpGrowth, Range(0.1f, 10, "times"));
    v.ReadOnly("_cameraTransform", _cameraTransform);
    v.ReadOnly("_folowing", _folowing);
    v.ReadOnly("_target", _target);
}

void FinalHitCoinsCreator::Validate(Validation& check) const {
    check.Require(_speed >= 0, "_speed", "a chase rate of 0 or more");
    check.Require(_speedPerForce >= 0, "_speedPerForce", "a launch speed of 0 or more");
    check.Require(_speedSpread >= 0, "_speedSpread", "a spread of launch speeds of 0 or more");
}

void FinalHitCoinsCreator::Start() {
    if (FinalHitMechanism* launcher = finalHitMechanism.Get())
        launcher->OnFinalHitEvent.Add(this, &FinalHitCoinsCreator::CreateCoins);
    if (Camera* camera = Camera::Main())
        _cameraTransform = &camera->transform();
}

void FinalHitCoinsCreator::LateUpdate() {
    if (!_folowing)
        return;
    _target = FirstRollingObject();
    Rigidbody* target = _target.Get();
    Transform* camera = _cameraTransform.Get();
    if (!target || !camera)
        return;
    // Real time: the chase keeps its pace through the slow motion.
    Vec3 p = camera->Position();
    Vec3 q = target->transform().Position() + _offset;
    camera->SetPosition(p + (q - p) * Mathf::Clamp01(Time::UnscaledDelta() * _speed));
}

void FinalHitCoinsCreator::CreateCoins(float force) {
    _launched = true;
    if (Hammer* hammer = Hammer::main.Get())
        hammer->StopControl();
    _onFinalHit.Raise();
    _folowing = true;
    int n = 0;
    if (FinalHitMechanism* launcher = finalHitMechanism.Get())
        n = launcher->Coins;
    for (int i = 0; i < n; ++i) {
        GameObject* coin = scene().Instantiate(_prefab, _createPoint.Get(), false);
        if (Rigidbody* body = coin ? coin->GetComponent<Rigidbody>() : nullptr)
            _allTransforms.push_back(body);
    }
    for (const Handle<Rigidbody>& handle : _allTransforms)
        if (Rigidbody* body = handle.Get())
            Launch(*body, force);
    StartRoutine(IEStartAddingCoins());
    StartRoutine(Utils::InvokeUnscaled(kSlowMotionDelay, [this] { BeginSlowMotion(); }));
}

void FinalHitCoinsCreator::Launch(Rigidbody& body, float force) {
    float spread = _random->Range(0.0f, _speedSpread);
    body.AddVelocityChange(Vec3::Left() * (_speedPerForce * force + spread));
}

void FinalHitCoinsCreator::OnDestroy() {
    if (_slowMotion)
        Time::SetScale(1);
}

void FinalHitCoinsCreator::BeginSlowMotion() {
    _slowMotion = true;
    Time::SetScale(kSlowMotionScale);
    StartRoutine(Utils::InvokeUnscaled(kSlowMotionHold, [this] {
        // The clamp holds the slow scale for the first tenth of the fade.
        StartRoutine(Utils::LerpFloatUnscaled(kSlowMotionFade, [](float t) {
            Time::SetScale(Mathf::Clamp(t, kSlowMotionScale, 1.0f));
        }));
    }));
}

Rigidbody* FinalHitCoinsCreator::FirstRollingObject() const {
    Rigidbody* best = nullptr;
    for (const Handle<Rigidbody>& handle : _allTransforms) {
        // A coin destroyed meanwhile (a destroying volume, say) is simply no longer a candidate.
        Rigidbody* body = handle.Get();
        if (!body || body->IsDestroyed())
            continue;
        if (!best || best->transform().Position().x > body->transform().Position().x)
            best = body;
    }
    return best;
}

Routine FinalHitCoinsCreator::IEStartAddingCoins() {
    co_await Wait::Seconds(kScoringWait);
    Rigidbody* target = _target.Get();
    if (!target || target->IsDestroyed())
        target = FirstRollingObject();
    BonusScene* bonus = _bonusScene.Get();
    BonusPlatform* platform = nullptr;
    Vec3 at;
    if (target) {
        at = target->transform().Position();
        platform = bonus ? bonus->GetBonus(at.x) : nullptr;
    }
    // No coin to score or no platform to land on grants nothing, but the level still ends.
    if (platform) {
        _multiplier = platform->multiplier;
        if (LevelProgress* progress = LevelProgress::main.Get())
            progress->AddCoins(at, platform->multiplier);
    }
    _folowing = false;
    if (platform)
        ShowMultiplier(at, platform->multiplier);
    co_await Wait::Seconds(kEndWait);
    if (LevelManager* level = LevelManager::main.Get())
        level->EndLevel();
}

void FinalHitCoinsCreator::ShowMultiplier(Vec3 at, int multiplier) {
    Canvas* canvas = scene().FindFirstOfType<Canvas>();
    Camera* camera = Camera::Main();
    if (!canvas || !camera)
        return;
    GameObject* popUp = scene().Instantiate(_scoreMesh, &canvas->transform(), false);
    Text* text = popUp ? popUp->GetComponent<Text>() : nullptr;
    if (!text)
        return;
    Vec3 s = camera->WorldToScreenPoint(at);
    Transform& t = text->transform();
    t.SetPosition({s.x, s.y, 0});
    text->color = _popUpColor;
    text->text = "X" + std::to_string(multiplier);
    const Vec3 to{s.x, s.y + kPopUpRise, 0};
    if (_keepPopUp) {
        StartRoutine(RisePopUp(&t, KeptPopUpAt(*canvas), t.LocalScale() * _keptPopUpGrowth));
        return;
    }
    StartRoutine(Utils::FadeTextMesh(kPopUpDuration, text, to, t.LocalScale() * kPopUpGrowth,
                                     t.EulerAngles(), false, {}));
}

// `_keptPopUpAt` is a place on the 1080 x 1920 screen. A taller phone shows more above and below
// while the end panel stays in the middle, so the kept pop-up keeps its height above the middle,
// not above the bottom; measured from the bottom it would sink onto the panel's title.
Vec3 FinalHitCoinsCreator::KeptPopUpAt(const Canvas& canvas) const {
    const auto* screen = canvas.GetComponent<RectTransform>();
    if (!screen)
        return _keptPopUpAt;
    const float middle = screen->ScreenRect().Center().y;
    return {_keptPopUpAt.x, middle + _keptPopUpAt.y - kScreenHeight * 0.5f, _keptPopUpAt.z};
}

Routine FinalHitCoinsCreator::RisePopUp(Handle<Transform> popUp, Vec3 to, Vec3 toScale) {
    const Vec3 from = popUp->Position();
    const Vec3 fromScale = popUp->LocalScale();
    // As long as the fading pop-up's rise, at full colour, and it stays.
    return Utils::LerpFloat(kPopUpDuration, [=](float k) {
        if (Transform* p = popUp.Get()) {
            const float s = Mathf::Clamp01(k);
            p->SetPosition(from + (to - from) * s);
            p->SetLocalScale(fromScale + (toScale - fromScale) * s);
        }
    });
}

}  // namespace game
