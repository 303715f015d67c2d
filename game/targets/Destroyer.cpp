#include "game/targets/Destroyer.h"

namespace game {

void Destroyer::OnTriggerEnter(engine::Component& otherCollider) {
    scene().Destroy(&otherCollider.gameObject());
}

}  // namespace game
