#pragma once
// Dresses the level's hammer in the look the player chose: colours, and the head's shape and
// size. Applied when the scene begins and again whenever the shop changes the choice.
#include <vector>

#include "engine/core/Core.h"
#include "engine/scene3d/MeshRenderer.h"

namespace game {

class HammerLook;

class HammerSkin : public engine::Component {
    ENGINE_COMPONENT(HammerSkin)
public:
    static engine::Handle<HammerSkin> main;

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    // Puts on the chosen look (the first look when the chosen one is not on sale).
    void Apply();

private:
    void Wear(const HammerLook& look);

    engine::TemplateRef _looks;
    engine::Handle<engine::MeshRenderer> _head;
    engine::Handle<engine::MeshRenderer> _handle;
    engine::Handle<engine::MeshRenderer> _grip;
    std::vector<engine::Handle<engine::MeshRenderer>> _metal;  // the face and bands of the head
    // Read when the scene begins: a look's head scale multiplies these.
    std::vector<engine::Vec3> _headBase;
    struct Placement {
        engine::Vec3 position{0, 0, 0};
        engine::Vec3 scale{1, 1, 1};
    };
    std::vector<Placement> _metalBase;
};

}  // namespace game
