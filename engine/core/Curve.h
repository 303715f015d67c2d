#pragma once
// A float-to-float curve authored as keyframes, evaluated as a cubic Hermite spline between
// neighbouring keys and held at the first / last key's value outside their range.
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    bool operator==(const Keyframe&) const = default;
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);
    // A straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);
    static Curve Constant(float value);

    float Evaluate(float t) const;
    const std::vector<Keyframe>& Keys() const { return _keys; }
    std::vector<Keyframe>& MutableKeys() { return _keys; }
    // Keys must be in time order for evaluation; loaders call this after filling them.
    void SortKeys();
    bool operator==(const Curve&) const = default;

private:
    std::vector<Keyframe> _keys;
};

}  // namespace engine
