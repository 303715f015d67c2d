#pragma once
// The hint of part three: shown once the last piggy-bank coin has landed, hidden when the
// coins are launched.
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
};

}  // namespace game
