#include "game/core/BezierTest.h"

using namespace engine;

namespace game {

namespace {
Vec3 CubicBezier(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float s) {
    float u = 1 - s;
    return p0 * (u * u * u) + p1 * (3 * s * u * u) + p2 * (3 * s * s * u) + p3 * (s * s * s);
}
}  // namespace

void BezierTest::Describe(FieldVisitor& v) {
    v("a", a);
    v("b", b);
    v("c", c);
    v("d", d);
    v("steps", steps, Range(0, 1000, "segments"));
    v("last", last);
}

// The points run from s = 0 to (steps - 1) / steps, so the last stretch up to d is left out,
// and each draw starts from where the previous one left `last` (the origin at first).
void BezierTest::DrawGuides() {
    _guideLines.clear();
    if (!a || !b || !c)
        return;
    Vec3 p0 = a->Position();
    Vec3 p1 = b->Position();
    Vec3 p2 = c->Position();
    // The curve needs its end too; without one it is pulled toward the origin.
    Vec3 p3 = d ? d->Position() : Vec3::Zero();
    for (int i = 0; i < steps; ++i) {
        float s = static_cast<float>(i) / static_cast<float>(steps);
        Vec3 point = CubicBezier(p0, p1, p2, p3, s);
        _guideLines.push_back({last, point});
        last = point;
    }
    last = p0;
}

}  // namespace game
