/*
 * Finds the scene's main camera, converts points between world and screen, checks camera and mesh
 * settings, and runs particle bursts. A burst is made in Play, then moved and thinned out by
 * Update until its list is empty.
 */
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/render/CameraMath.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/EffectsSettings.h"
#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/ParticleSystem.h"
#include "engine/scene3d/TextMesh.h"

namespace engine {

// An active camera tagged MainCamera wins wherever it stands in the list; otherwise the first
// active one is used. Returns null without an engine or an active camera, so callers must check.
Camera* Camera::Main() {
    Engine* e = Engine::Current();
    if (!e)
        return nullptr;
    Camera* first = nullptr;
    // Walks the scene's list of cameras in place: the renderer asks every frame.
    for (Component* component : e->scene().OfType<Camera>()) {
        auto* c = static_cast<Camera*>(component);
        if (!c->IsActiveAndEnabled())
            continue;
        if (c->gameObject().tag == "MainCamera")
            return c;
        if (!first)
            first = c;
    }
    return first;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    // Pose, lens and screen size must be passed just as in ScreenToWorldPoint, or the two
    // conversions stop matching.
    return Vec3(render::WorldToScreen(
        world.Glm(), transform().Position().Glm(), transform().Rotation().Glm(),
        Screen::VerticalFov(fieldOfView), nearClip, farClip, Screen::Width(), Screen::Height()));
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return Vec3(render::ScreenToWorld(
        screen.Glm(), transform().Position().Glm(), transform().Rotation().Glm(),
        Screen::VerticalFov(fieldOfView), nearClip, farClip, Screen::Width(), Screen::Height()));
}

void Camera::Validate(Validation& check) const {
    check.Require(fieldOfView > 0 && fieldOfView < 180, "fieldOfView", "degrees between 0 and 180");
    check.Require(nearClip > 0 && farClip > nearClip, "nearClip", "0 < nearClip < farClip");
}

void MeshRenderer::Describe(FieldVisitor& v) {
    v("primitive", primitive);
    v("color", _color);
    v("emission", _emission);
}

void MeshRenderer::Validate(Validation& check) const {
    check.Require(primitive == "box" || primitive == "cylinder" || primitive == "sphere" ||
                      primitive == "quad",
                  "primitive", "one of box, cylinder, sphere, quad");
}

void MeshRenderer::Awake() {
    material.SetColor("_Color", _color);
    material.SetColor("_EmissionColor", _emission);
}

void ParticleSystem::Play() {
    ++_plays;
    Random& r = engine().effectsRandom();
    Vec3 origin = transform().Position();
    const EffectsSettings* effects = engine().Find<EffectsSettings>();
    // Effects settings, when the scene has them, decide how many particles are really made from
    // `count`.
    const int made = effects ? effects->ParticlesFor(count) : count;
    for (int i = 0; i < made; ++i) {
        Vec3 dir = r.OnUnitSphere();
        dir.y = std::abs(dir.y);  // bursts go up and out
        // Each particle gets between half and full speed, so a burst fills a volume rather than a
        // thin shell.
        _particles.push_back({origin, dir * speed * r.Range(0.5f, 1.0f), 0});
    }
}

void ParticleSystem::Update() {
    // Most systems of a level are idle most of the time.
    if (_particles.empty())
        return;
    float dt = Time::Delta();
    for (auto& p : _particles) {
        p.age += dt;
        // Velocity changes before position, so gravity already counts in this step: from rest,
        // gravity 10 and dt 0.1 give velocity -1 and a drop of 0.1.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    // Removal waits until the loop above is done, since erasing inside it would invalidate its
    // iterators.
    std::erase_if(_particles, [&](const Particle& p) { return p.age >= lifetime; });
}

}  // namespace engine
