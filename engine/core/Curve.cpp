/*
 * Sorts keyframes by time and blends the two around a given time, using their tangents as slopes.
 */
#include "engine/core/Curve.h"

#include <algorithm>

namespace engine {

Curve::Curve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    SortKeys();
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // Rise over time: (0, 0) to (2, 6) gives 3. Equal times would divide by zero, so they get
    // slope 0.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::Constant(float value) {
    return Curve({{0, value, 0, 0}});
}

void Curve::SortKeys() {
    // Stable, so keys sharing a time keep their given order, which decides the value on each side
    // of a jump.
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float Curve::Evaluate(float t) const {
    if (_keys.empty())
        return 0;
    if (t <= _keys.front().time)
        return _keys.front().value;
    if (t >= _keys.back().time)
        return _keys.back().value;
    auto next = std::upper_bound(_keys.begin(), _keys.end(), t,
                                 [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float dt = b.time - a.time;
    if (dt <= 0)
        return b.value;
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are per unit of time, so dt scales them to the segment. Halfway from (0, 0) to (2,
    // 6) with slopes 3: 0.75 + 3 - 0.75 = 3.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
