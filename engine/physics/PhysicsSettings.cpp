#include "engine/physics/PhysicsSettings.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsModule.h"

namespace engine {

namespace {

Registrar<PhysicsSettings> settingsType;

bool IsLayer(float v) {
    return v >= 0 && v < 32 && std::floor(v) == v;
}

}  // namespace

void PhysicsSettings::Validate(Validation& check) const {
    for (const Vec3& pair : ignoreLayerPairs)
        check.Require(IsLayer(pair.x) && IsLayer(pair.y), "ignoreLayerPairs",
                      "whole layer numbers 0..31 in x and y");
    check.InRange(solverIterations, 1, 100, "solverIterations", "solver passes");
}

void PhysicsSettings::OnEnable() {
    PhysicsModule* physics = PhysicsModule::Of(engine());
    if (!physics) {
        Log::Warning("PhysicsSettings on '" + gameObject().name +
                     "': the engine has no physics module");
        return;
    }
    physics->SetGravity(gravity);
    physics->World().SetSolverIterations(solverIterations);
    for (const Vec3& pair : ignoreLayerPairs)
        physics->SetLayersCollide(static_cast<int>(pair.x), static_cast<int>(pair.y), false);
}

}  // namespace engine
