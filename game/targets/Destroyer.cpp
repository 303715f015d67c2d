/*
 * Destroys the object whose collider enters, unless _onlyUnder is set and the object does not hang
 * under it.
 */
#include "game/targets/Destroyer.h"

namespace game {

void Destroyer::Describe(engine::FieldVisitor& v) {
    v("_onlyUnder", _onlyUnder);
}

void Destroyer::OnTriggerEnter(engine::Component& otherCollider) {
    engine::GameObject& entering = otherCollider.gameObject();
    if (_onlyUnder && !entering.transform().IsChildOf(*_onlyUnder))
        return;
    scene().Destroy(&entering);
}

}  // namespace game
