/*
 * Blends an object's local pose toward a target. Play stores the starting pose and zeroes the
 * clock; Update advances the clock and passes the fraction done, clamped to 1, to Apply, which
 * writes the pose. Update does nothing until Play sets _playing.
 */
#include "engine/scene3d/PoseTween.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
float EaseOut(float t) {
    // Fast first, then slowing: t = 0.5 already gives 0.75.
    return 1 - (1 - t) * (1 - t);
}
}  // namespace

void PoseTween::Describe(FieldVisitor& v) {
    v("position", position);
    v("rotation", rotation);
    v("scale", scale);
    v("duration", duration, Range(0, 10, "seconds"));
    v("curve", curve);
    v("playOnStart", playOnStart);
}

void PoseTween::Start() {
    if (playOnStart)
        Play();
}

void PoseTween::Play() {
    Transform& t = transform();
    _fromPosition = t.LocalPosition();
    _fromRotation = t.LocalRotation();
    _fromScale = t.LocalScale();
    _elapsed = 0;
    _playing = true;
    // A blow shows on the frame it lands, not one frame later.
    if (duration <= 0) {
        Apply(1);
        _playing = false;
    }
}

void PoseTween::Update() {
    if (!_playing)
        return;
    _elapsed += Time::Delta();
    const float t = std::min(_elapsed / duration, 1.0f);
    Apply(t);
    if (t >= 1)
        _playing = false;
}

void PoseTween::Apply(float t) {
    const float k = curve.Keys().empty() ? EaseOut(t) : curve.Evaluate(t);
    Transform& tr = transform();
    // Worked out from the stored start, never from last frame's pose: x from 2 to 6 at k = 0.75
    // gives 5.
    tr.SetLocalPosition(_fromPosition + (position - _fromPosition) * k);
    tr.SetLocalRotation(Nlerp(_fromRotation, Quat::Euler(rotation), k));
    tr.SetLocalScale(_fromScale + (scale - _fromScale) * k);
}

}  // namespace engine
