#pragma once
// The payoff of the final blow: one physical coin per coin in the launcher, flung along world
// -x; a moment of slow motion; the camera chases the coin that got furthest; after a fixed
// wait the platform under that coin multiplies the coins, an "X" pop-up rises, and the level
// ends.
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "game/closing/BonusScene.h"
#include "game/closing/FinalHitMechanism.h"
#include "game/core/Signal.h"

namespace game {

class FinalHitCoinsCreator : public engine::Component {
    ENGINE_COMPONENT(FinalHitCoinsCreator)
public:
    static engine::Handle<FinalHitCoinsCreator> main;

    using OnFinalHitEvent = Signal<>;
    Sink<OnFinalHitEvent> OnFinalHit{_onFinalHit};

    engine::Handle<FinalHitMechanism> finalHitMechanism;

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::Validation& check) const override;
    void Awake() override {
        main = this;
        _random.Bind(*this);  // its own stream of the level's numbers
    }
    void Start() override;
    void LateUpdate() override;
    // A restart during the slow motion ends its fade with this component; the time scale is
    // global and would keep the next level at a tenth of its speed.
    void OnDestroy() override;

    void CreateCoins(float force);
    // The coin furthest along -x; null when none is left.
    engine::Rigidbody* FirstRollingObject() const;

    const std::vector<engine::Handle<engine::Rigidbody>>& AllTransforms() const {
        return _allTransforms;
    }
    bool Following() const { return _folowing; }
    // The coins have been launched.
    bool Launched() const { return _launched; }
    // The multiplier of the platform the leading coin stopped over; 0 until it is chosen, and
    // when no coin or no platform was there to choose one.
    int Multiplier() const { return _multiplier; }

private:
    // Raised by this class only; the sinks above let others connect.
    OnFinalHitEvent _onFinalHit{"FinalHitCoinsCreator", "OnFinalHit"};

    engine::RandomStream _random;
    std::vector<engine::Handle<engine::Rigidbody>> _allTransforms;
    engine::Handle<engine::Transform> _cameraTransform;
    engine::Vec3 _offset;
    engine::TemplateRef _prefab;
    engine::Handle<engine::Transform> _createPoint;
    engine::TemplateRef _scoreMesh;
    // The multiplier pop-up's colour: it ends up over the end panel's dark backdrop.
    engine::Rgba _popUpColor = engine::Rgba::Black();
    engine::Handle<BonusScene> _bonusScene;
    bool _folowing = false;
    bool _slowMotion = false;  // this component changed the time scale
    float _speed = 5;
    // Launch: every coin leaves at least _speedPerForce units per second per unit of force,
    // plus a random part up to _speedSpread, so the coins do not roll as one and the leading
    // coin's place varies from level to level.
    float _speedPerForce = 20;
    float _speedSpread = 10;
    // The "X" pop-up rises and grows; it fades out too unless it is kept on screen until the
    // end panel: then it flies to a screen point (pixels) clear of the panel's texts and grows
    // by its own factor, so that it stays whole on the screen.
    bool _keepPopUp = false;
    engine::Vec3 _keptPopUpAt{540, 1600, 0};
    float _keptPopUpGrowth = 2;
    engine::Handle<engine::Rigidbody> _target;
    bool _launched = false;
    int _multiplier = 0;

    void Launch(engine::Rigidbody& body, float force);
    void BeginSlowMotion();
    void ShowMultiplier(engine::Vec3 at, int multiplier);
    engine::Vec3 KeptPopUpAt(const engine::Canvas& canvas) const;
    engine::Routine RisePopUp(engine::Handle<engine::Transform> popUp, engine::Vec3 to,
                              engine::Vec3 toScale);
    engine::Routine IEStartAddingCoins();
};

}  // namespace game
