// The game's test programs know every type a game scene may name, as the program does.
#include "game/GameTypes.h"
#include "support/World.h"

namespace testing_support {

void RegisterTestTypes(engine::ComponentRegistry& types) {
    game::RegisterSceneTypes(types);
}

}  // namespace testing_support
