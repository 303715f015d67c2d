/*
 * Registers the six 3D component types and binds operation names to member functions for three of
 * them: Play for particle systems and pose tweens, Spawn for spawned effects. Renaming an
 * operation breaks callers using its name.
 */
#include "engine/scene3d/Scene3dTypes.h"

#include "engine/scene3d/Camera.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/scene3d/PoseTween.h"
#include "engine/scene3d/SpawnEffect.h"
#include "engine/scene3d/TextMesh.h"

namespace engine {

void RegisterScene3dTypes(ComponentRegistry& types) {
    types.Register<Camera>();
    types.Register<MeshRenderer>();
    types.Register<ParticleSystem>().Op("Play", &ParticleSystem::Play);
    types.Register<PoseTween>().Op("Play", &PoseTween::Play);
    types.Register<SpawnEffect>().Op("Spawn", &SpawnEffect::Spawn);
    types.Register<TextMesh>();
}

}  // namespace engine
