/*
 * Registers the collider types, the rigid body and the scene settings with the given registry, one
 * call for each component type.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void RegisterPhysicsTypes(ComponentRegistry& types) {
    types.Register<BoxCollider>();
    types.Register<Collider>();
    types.Register<CylinderCollider>();
    types.Register<PhysicsSettings>();
    types.Register<Rigidbody>();
    types.Register<SphereCollider>();
}

}  // namespace engine
