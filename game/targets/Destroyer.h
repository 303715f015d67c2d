#pragma once
// A trigger volume at the end of the track: whatever enters it is destroyed, so pieces that
// rode past the hammer do not pile up for the rest of the level.
#include "engine/core/Core.h"

namespace game {

class Destroyer : public engine::Component {
    ENGINE_COMPONENT(Destroyer)
public:
    void Describe(engine::FieldVisitor& v) override;
    // Only the object carrying the entering collider (and its children) goes, never its
    // parent: a block loses the piece that entered, not its other pieces.
    void OnTriggerEnter(engine::Component& otherCollider) override;

private:
    // When set, only what rides under this transform is taken (the track's pieces): the
    // closing builds its spring row and launcher far up the track, where a volume that took
    // anything would eat the launcher of a long spring run. Empty: whatever enters.
    engine::Handle<engine::Transform> _onlyUnder;
};

}  // namespace game
