#pragma once
// The hint of part three: shown once the last piggy-bank coin has landed, hidden when the
// coins are launched. A blow struck before the last landing has already fired the launcher, so
// the hint is not shown then at all; nor does it stay over either panel.
#include "engine/core/Core.h"

namespace game {

class PartThreeMain : public engine::Component {
    ENGINE_COMPONENT(PartThreeMain)
public:
    void Describe(engine::FieldVisitor& v) override { v("_hintView", _hintView); }
    void Start() override;

private:
    engine::Handle<engine::GameObject> _hintView;

    void ShowHint();
    void SetHintShown(bool shown);
    static bool BlowStruck();
};

}  // namespace game
