#pragma once
// One bonus platform at the end of the coins' run: its multiplier is granted when the leading
// coin comes to rest over it, and its label shows that multiplier.
#include "engine/core/Core.h"
#include "engine/scene3d/TextMesh.h"

namespace game {

class BonusPlatform : public engine::Component {
    ENGINE_COMPONENT(BonusPlatform)
public:
    int multiplier = 1;
    engine::Handle<engine::TextMesh> text;

    void Describe(engine::FieldVisitor& v) override;
    void Start() override;
};

}  // namespace game
