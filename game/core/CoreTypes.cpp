/*
 * Registers three component types with the engine's registry; BezierTest also offers DrawGuides as
 * an operation callable by name.
 */
#include "game/GameTypes.h"

#include "game/core/BezierTest.h"
#include "game/core/Hittable.h"
#include "game/core/TemplateMount.h"

namespace game {

void RegisterCoreTypes(engine::ComponentRegistry& types) {
    types.Register<BezierTest>().Op("DrawGuides", &BezierTest::DrawGuides);
    types.Register<Hittable>();
    types.Register<TemplateMount>();
}

}  // namespace game
