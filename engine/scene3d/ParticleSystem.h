#pragma once
// A burst of small cubes: Play() emits `count` particles from the object's position, which fly
// out, fall with gravity and fade over their lifetime. Directions come from the engine's effects
// stream: a burst draws nothing from the numbers the game plays by, so dressing can come and go
// without changing what a seed plays.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class ParticleSystem : public Component {
    ENGINE_COMPONENT(ParticleSystem)
public:
    int count = 12;  // particles per Play: every Play adds that many
    float speed = 3;
    float lifetime = 0.6f;  // seconds: longer-lived particles pile up over plays
    float size = 0.1f;      // metres across
    float gravity = 9.81f;
    Rgba color = Rgba::White();
    bool playOnStart = false;  // a burst that is its own object's reason to exist

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
    };

    void Play();
    bool IsPlaying() const { return !_particles.empty(); }
    const std::vector<Particle>& Particles() const { return _particles; }
    int PlayCount() const { return _plays; }

    void Start() override {
        if (playOnStart)
            Play();
    }
    void Update() override;
    void Describe(FieldVisitor& v) override {
        v("count", count, Range(0, 1000, "particles"));
        v("speed", speed);
        v("lifetime", lifetime, Range(0, 10, "seconds"));
        v("size", size, Range(0, 10, "metres"));
        v("gravity", gravity);
        v("color", color);
        v("playOnStart", playOnStart);
    }

private:
    std::vector<Particle> _particles;
    int _plays = 0;
};

}  // namespace engine
