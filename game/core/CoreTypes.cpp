#include "game/GameTypes.h"

#include "game/core/BezierTest.h"

namespace game {

void RegisterCoreTypes(engine::ComponentRegistry& types) {
    types.Register<BezierTest>().Op("DrawGuides", &BezierTest::DrawGuides);
}

}  // namespace game
