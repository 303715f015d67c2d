/*
 * Computes the vector, colour, rotation and scalar operations too long to sit inline. Cross
 * products and quaternion work are handed to glm: a value is converted with Glm(), and the result
 * is wrapped back into the engine's own type. The clamped interpolations limit t first and then
 * use the same a + (b - a) * t form as the unclamped ones. Nothing here keeps state, so calls may
 * come in any order.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace engine {

Vec3 Vec3::Normalized() const {
    float len = Length();
    // A vector this short has no usable direction; dividing by a zero length would give NaN
    // components.
    if (len < 1e-12f)
        return Zero();
    return *this / len;
}
float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 Cross(Vec3 a, Vec3 b) {
    return Vec3(glm::cross(a.Glm(), b.Glm()));
}
float Distance(Vec3 a, Vec3 b) {
    return (a - b).Length();
}
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
Rgba Lerp(Rgba a, Rgba b, float t) {
    return a + (b - a) * Mathf::Clamp01(t);
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    return Quat(glm::angleAxis(degrees * Mathf::Deg2Rad, glm::normalize(axis.Glm())));
}

Quat Quat::Euler(Vec3 d) {
    glm::quat qx = glm::angleAxis(d.x * Mathf::Deg2Rad, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(d.y * Mathf::Deg2Rad, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(d.z * Mathf::Deg2Rad, glm::vec3(0, 0, 1));
    // The rightmost factor acts first. EulerAngles takes its formulas from this product, so the
    // two must change together.
    return Quat(qy * qx * qz);
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0)
        r += 360.0f;
    // A tiny negative remainder such as -1e-9 rounds to exactly 360 when 360 is added, which would
    // fall outside [0, 360).
    if (r >= 360.0f)
        r -= 360.0f;
    return r;
}

Vec3 Quat::EulerAngles() const {
    // For R = Ry(b) Rx(a) Rz(c): R[1][2] = -sin a, R[1][0] / R[1][1] gives c,
    // R[0][2] / R[2][2] gives b. glm matrices index [column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(Glm()));
    auto at = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the element slightly past 1, where asin returns NaN.
    float sa = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float a = std::asin(sa), b, c;
    if (std::abs(sa) < 0.99999f) {
        b = std::atan2(at(0, 2), at(2, 2));
        c = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: put the whole turn about y.
        b = std::atan2(-at(2, 0), at(0, 0));
        // With c at zero the first column of R is (cos b, 0, -sin b), which is where b was just
        // read from.
        c = 0;
    }
    return {Wrap360(a * Mathf::Rad2Deg), Wrap360(b * Mathf::Rad2Deg), Wrap360(c * Mathf::Rad2Deg)};
}

Quat Quat::Inverse() const {
    return Quat(glm::inverse(Glm()));
}
Quat Quat::Normalized() const {
    return Quat(glm::normalize(Glm()));
}
Quat Quat::operator*(Quat o) const {
    return Quat(Glm() * o.Glm());
}
Vec3 Quat::operator*(Vec3 v) const {
    return Vec3(Glm() * v.Glm());
}

Quat Nlerp(Quat a, Quat b, float t) {
    t = Mathf::Clamp01(t);
    glm::quat qa = a.Glm(), qb = b.Glm();
    if (glm::dot(qa, qb) < 0)
        qb = -qb;
    glm::quat r = qa * (1 - t) + qb * t;
    return Quat(glm::normalize(r));
}
Quat Slerp(Quat a, Quat b, float t) {
    return Quat(glm::slerp(a.Glm(), b.Glm(), Mathf::Clamp01(t)));
}
float Angle(Quat a, Quat b) {
    // The dot product is the cosine of half the angle: 0.7071 gives 45 degrees, doubled to 90. The
    // absolute value treats q and -q alike, and the cap keeps acos in its domain.
    float d = std::min(std::abs(glm::dot(a.Glm(), b.Glm())), 1.0f);
    return 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

bool Approximately(Vec3 a, Vec3 b) {
    return (a - b).SqrLength() < 1e-10f;
}
bool Approximately(Rgba a, Rgba b) {
    Rgba d = a - b;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}
bool Approximately(Quat a, Quat b) {
    // q and -q are the same rotation.
    auto sq = [](Quat p, Quat q) {
        float dw = p.w - q.w, dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
        return dw * dw + dx * dx + dy * dy + dz * dz;
    };
    Quat nb{-b.w, -b.x, -b.y, -b.z};
    return std::min(sq(a, b), sq(a, nb)) < 1e-10f;
}

namespace Mathf {
float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
float InverseLerp(float a, float b, float v) {
    // Equal ends would divide by zero. Reversed ends work: (10, 0, 2.5) gives -7.5 / -10 = 0.75.
    if (a == b)
        return 0;
    return Clamp01((v - a) / (b - a));
}
float SmoothStep01(float v) {
    v = Clamp01(v);
    return v * v * (3 - 2 * v);
}
float SmoothStep(float a, float b, float t) {
    return LerpUnclamped(a, b, SmoothStep01(t));
}
float Repeat(float t, float length) {
    if (length <= 0)
        return 0;
    // Floor rounds down, so negative t wraps upwards: t = -1 with length 3 gives -1 + 3 = 2.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
float PingPong(float t, float length) {
    if (length <= 0)
        return 0;
    t = Repeat(t, length * 2);
    // For t = 5 and length 3, the repeat over 6 leaves 5, and 3 - |5 - 3| = 1.
    return length - std::abs(t - length);
}
float Sign(float v) {
    return v >= 0 ? 1.0f : -1.0f;
}
bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude, about 0.001 near 1000, but stays at 1e-6 for
    // magnitudes below 1.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f);
}
}  // namespace Mathf

}  // namespace engine
