/*
 * Runs one engine over a single empty scene, so that a test decides when objects wake and when
 * time passes. The pointer methods only queue an event; a tick method has to follow before a frame
 * can take it in.
 */
#include "World.h"

namespace testing_support {

World::World(float frameDelta_) : frameDelta(frameDelta_) {
    RegisterTestTypes(engine.Types());
    engine.time().fixedDelta = 0.02f;
    engine.ResetScene("Test", 0);
}

World::~World() = default;

engine::GameObject* World::Create(const std::string& name, engine::GameObject* parent) {
    return scene().CreateObject(name, parent ? &parent->transform() : nullptr);
}

engine::GameObject* World::CreateUI(const std::string& name, engine::GameObject* parent) {
    return scene().CreateObject(name, parent ? &parent->transform() : nullptr, true);
}

void World::Build(const std::function<void()>& f) {
    // Has to stay in scope around f, as the held-back Awakes run once the batch ends.
    engine::Scene::AwakeBatch batch(scene());
    f();
}

void World::Tick(int frames) {
    TickWith(frameDelta, frames);
}

void World::TickWith(float delta, int frames) {
    for (int i = 0; i < frames; ++i)
        engine.Tick(delta);
}

void World::TickSeconds(float seconds) {
    // The slack absorbs rounding in the summed frame times: 0.25 s at 1/60 s is 15 frames, not 16.
    double until = engine.time().realTime + seconds - 1e-6;
    while (engine.time().realTime < until)
        engine.Tick(frameDelta);
}

void World::Press(engine::Vec2 at) {
    engine.input().Queue({engine::PointerEvent::Kind::Down, at});
}
void World::Move(engine::Vec2 to) {
    engine.input().Queue({engine::PointerEvent::Kind::Move, to});
}
void World::Release(engine::Vec2 at) {
    engine.input().Queue({engine::PointerEvent::Kind::Up, at});
}

void World::Tap(int heldFrames, engine::Vec2 at) {
    Press(at);
    // The release gets a frame of its own, so Tap(3) runs four frames.
    Tick(heldFrames);
    Release(at);
    Tick();
}

}  // namespace testing_support
