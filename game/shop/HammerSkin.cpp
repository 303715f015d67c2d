#include "game/shop/HammerSkin.h"

#include "game/level/PlayerProgress.h"
#include "game/shop/HammerLooks.h"

using namespace engine;

namespace game {

Handle<HammerSkin> HammerSkin::main;

namespace {
Vec3 Times(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
}  // namespace

void HammerSkin::Describe(FieldVisitor& v) {
    v("_looks", _looks);
    v("_head", _head);
    v("_handle", _handle);
    v("_grip", _grip);
    v("_metal", _metal);
}

void HammerSkin::Awake() {
    main = this;
}

void HammerSkin::Start() {
    _headBase.clear();
    if (MeshRenderer* head = _head.Get())
        _headBase.push_back(head->transform().LocalScale());
    _metalBase.clear();
    for (const auto& metal : _metal) {
        Placement base;
        if (MeshRenderer* m = metal.Get())
            base = {m->transform().LocalPosition(), m->transform().LocalScale()};
        _metalBase.push_back(base);
    }
    Apply();
}

void HammerSkin::Apply() {
    const auto looks = ReadHammerLooks(_looks);
    if (const HammerLook* look = FindHammerLook(looks, PlayerProgress::ChosenLook()))
        Wear(*look);
}

// The head lies along its local y (the cylinder's axis), which a look's head scale stretches;
// x and z are its thickness. A box or a sphere is 1 long where a cylinder is 2, so it is
// stretched to the same length. The face and bands at the head's ends move with its length,
// keep their own thinness and follow its thickness.
void HammerSkin::Wear(const HammerLook& look) {
    const Vec3 s = look.HeadScale();
    const float unitLength = look.HeadShape() == "cylinder" ? 1.0f : 2.0f;
    if (MeshRenderer* head = _head.Get()) {
        head->material.SetColor(look.HeadColor());
        head->primitive = look.HeadShape();
        if (!_headBase.empty())
            head->transform().SetLocalScale(Times(_headBase.front(), {s.x, s.y * unitLength, s.z}));
    }
    if (MeshRenderer* handle = _handle.Get())
        handle->material.SetColor(look.HandleColor());
    if (MeshRenderer* grip = _grip.Get())
        grip->material.SetColor(look.GripColor());
    for (size_t i = 0; i < _metal.size() && i < _metalBase.size(); ++i) {
        MeshRenderer* metal = _metal[i].Get();
        if (!metal)
            continue;
        metal->material.SetColor(look.MetalColor());
        // A box wears square plates; a sphere's would stand out of it, so it wears none.
        metal->primitive = look.HeadShape() == "box" ? "box" : "cylinder";
        metal->gameObject().SetActive(look.HeadShape() != "sphere");
        const Placement& base = _metalBase[i];
        metal->transform().SetLocalScale(Times(base.scale, {s.x, 1, s.z}));
        metal->transform().SetLocalPosition(
            {base.position.x * s.y, base.position.y, base.position.z});
    }
}

}  // namespace game
