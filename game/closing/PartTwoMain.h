#pragma once
// Part two's row: when part one ends, lays out one spring per bounce left and the final-hit
// point after them, then slides the row into place. The springs cost _firstPrice, then
// _priceStep more each (0, 8, 16, ... unless the scene says otherwise).
#include "engine/core/Core.h"

namespace game {

class PartTwoMain : public engine::Component {
    ENGINE_COMPONENT(PartTwoMain)
public:
    void Describe(engine::FieldVisitor& v) override;
    void Start() override;

    void StartMoving();
    void Create();
    engine::Vec3 GetPos(int index) const;

private:
    engine::TemplateRef _prefab;
    engine::Vec3 _offset;
    engine::Handle<engine::Transform> _parent;
    engine::TemplateRef _finalHitPoint;
    engine::Vec3 _targetPos;
    float _duration = 1;  // seconds
    int _firstPrice = 0;  // score
    int _priceStep = 8;   // score

    void Place(const engine::TemplateRef& source, int index, int price, bool spring);
};

}  // namespace game
