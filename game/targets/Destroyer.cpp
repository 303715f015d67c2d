#include "game/targets/Destroyer.h"

namespace game {

namespace {
engine::Registrar<Destroyer> registrar;
}

void Destroyer::OnTriggerEnter(engine::Component& otherCollider) {
    scene().Destroy(&otherCollider.gameObject());
}

}  // namespace game
