/*
 * Holds the one error that both spawn templates log for an empty list.
 */
#include "game/targets/SpawnInstruction.h"

namespace game {

void SpawnInstruction::LogEmptyList() {
    engine::Log::Error("Spawn List is NULL");
}

}  // namespace game
