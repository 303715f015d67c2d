#pragma once
// Moves its object from the pose it holds when Play() is called to a local pose set in the
// scene (position, Euler angles, scale), over `duration` seconds of scaled time. `curve` maps
// the normalised time to how far along the way the pose is: 0 is the starting pose, 1 the
// target, so a curve that comes back to 0 makes a pulse. Without keys it eases out.
//
// Scene data calls Play from action lists: a struck object can sink, tilt or pop this way.
#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Math.h"

namespace engine {

class PoseTween : public Component {
    ENGINE_COMPONENT(PoseTween)
public:
    Vec3 position;
    Vec3 rotation;  // Euler angles, degrees
    Vec3 scale = Vec3::One();
    float duration = 0.1f;
    Curve curve;
    bool playOnStart = false;

    void Describe(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    // Starts again from the current pose, abandoning a run still going.
    void Play();
    bool IsPlaying() const { return _playing; }

private:
    void Apply(float t);

    bool _playing = false;
    float _elapsed = 0;
    Vec3 _fromPosition;
    Quat _fromRotation;
    Vec3 _fromScale = Vec3::One();
};

}  // namespace engine
