#pragma once
// One piece of track: when it begins it lays out a row of randomly chosen pieces (nails,
// coins, safe objects...) along +z, and it offers the point where the next block attaches.
#include <vector>

#include "engine/core/Core.h"

namespace game {

class Block : public engine::Component {
    ENGINE_COMPONENT(Block)
public:
    engine::Handle<engine::Transform> ConnectionTransform;

    void Describe(engine::FieldVisitor& v) override;
    void Validate(engine::Validation& check) const override;
    // Its own stream of the level's numbers (engine/core/RandomStreams.h).
    void Awake() override { _random.Bind(*this); }
    void Start() override;

private:
    engine::RandomStream _random;
    std::vector<engine::TemplateRef> _toCreate;
    int _count = 0;  // pieces laid out
    engine::Handle<engine::Transform> _startPoint;
    float _xMod = 1;  // metres between pieces along world +z, whatever the name says

    void LayOutPiece(int index);
};

}  // namespace game
