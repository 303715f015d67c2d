/*
 * Sends one frame of the scene's world to the renderer. The camera's view and projection are set
 * first, because the draws after it pass only world matrices. Meshes, particles and texts are then
 * walked in turn from the scene's per-type lists, and each walk does its own skipping of
 * components that should not show.
 */
#include "engine/platform/WorldDraw.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/platform/TextAlignment.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Renderer.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/scene3d/TextMesh.h"

namespace engine {

namespace {

// A name that is not listed, the empty one included, draws as a box.
render::Primitive PrimitiveOf(const std::string& name) {
    if (name == "cylinder")
        return render::Primitive::Cylinder;
    if (name == "sphere")
        return render::Primitive::Sphere;
    if (name == "quad")
        return render::Primitive::Quad;
    return render::Primitive::Box;
}

// The scene's per-type lists also hold destroyed and inactive components; walking them directly
// spares a copy of each list every frame.
bool Drawn(const Component& c) {
    return !c.IsDestroyed() && c.gameObject().ActiveInHierarchy() && c.Enabled();
}

void DrawMeshes(const Scene& scene, render::Renderer& renderer) {
    for (const Component* c : scene.OfType<MeshRenderer>()) {
        if (!Drawn(*c))
            continue;
        const auto* m = static_cast<const MeshRenderer*>(c);
        renderer.DrawPrimitive(PrimitiveOf(m->primitive), m->transform().LocalToWorld(),
                               m->material.color().Glm(), m->material.EmissionColor().Glm());
    }
}

// Each particle is a small cube that fades and shrinks a little as it ages.
void DrawParticles(const Scene& scene, render::Renderer& renderer) {
    for (const Component* c : scene.OfType<ParticleSystem>()) {
        if (!Drawn(*c))
            continue;
        const auto* ps = static_cast<const ParticleSystem*>(c);
        for (const ParticleSystem::Particle& p : ps->Particles()) {
            // Life runs from 0 at birth to 1 at the end. With a lifetime of 2 and an age of 1 it
            // is 0.5, so alpha is halved and the size is 0.75 of the full one. A lifetime of 0 or
            // less counts as fully aged, which avoids the division and leaves alpha at 0.
            float life = ps->lifetime > 0 ? Mathf::Clamp01(p.age / ps->lifetime) : 1;
            glm::vec4 color = ps->color.Glm();
            color.a *= 1 - life;
            float size = ps->size * (1 - 0.5f * life);
            // The scale is applied before the translation, so the cube shrinks about its own
            // centre; the other way round its position would be scaled too.
            glm::mat4 model =
                glm::scale(glm::translate(glm::mat4(1), p.position.Glm()), glm::vec3(size));
            renderer.DrawPrimitive(render::Primitive::Box, model, color);
        }
    }
}

void DrawTexts(const Scene& scene, render::Renderer& renderer) {
    for (const Component* c : scene.OfType<TextMesh>()) {
        const auto* t = static_cast<const TextMesh*>(c);
        if (!Drawn(*c) || t->text.empty())
            continue;
        renderer.DrawText3D(t->text, t->transform().LocalToWorld(), t->color.Glm(),
                            t->characterSize, AlignOf(t->alignment));
    }
}

}  // namespace

void DrawWorld(const Scene& scene, const Camera& camera, render::Renderer& renderer) {
    const Transform& eye = camera.transform();
    // The aspect ratio comes from the logical screen, whose height ScreenFit may change, so it is
    // worked out anew on each call.
    renderer.SetCamera(
        render::ViewMatrix(eye.Position().Glm(), eye.Rotation().Glm()),
        render::Projection(Screen::VerticalFov(camera.fieldOfView),
                           Screen::Width() / Screen::Height(), camera.nearClip, camera.farClip));
    DrawMeshes(scene, renderer);
    DrawParticles(scene, renderer);
    DrawTexts(scene, renderer);
}

}  // namespace engine
