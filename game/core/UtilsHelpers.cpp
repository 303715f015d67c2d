// The synchronous helpers of Utils: geometry, colour and list operations. They keep no state.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "game/core/UtilsHelpers.h"

using namespace engine;

namespace game {

namespace {
// The running engine's generator, so headless runs repeat.
Random& CurrentRandom() {
    return Engine::Get().random();
}

// The pointer form of the cast yields null on a mismatch, so the error can name the offending
// object.
const RectTransform& RequireRect(const Transform& t) {
    const auto* rect = dynamic_cast<const RectTransform*>(&t);
    if (!rect)
        throw std::invalid_argument("'" + t.gameObject().name + "' has no rect transform");
    return *rect;
}

void MovePart(Transform& toLerp, Vec3 target, float value, bool local) {
    // The start is read afresh on each call, so repeated calls close a share of what remains: 0.5
    // twice covers 0.75 of the original distance.
    Vec3 from = local ? toLerp.LocalPosition() : toLerp.Position();
    Vec3 to = LerpUnclamped(from, target, std::clamp(value, 0.0f, 1.0f));
    if (local)
        toLerp.SetLocalPosition(to);
    else
        toLerp.SetPosition(to);
}
}  // namespace

// Length is counted in bytes, and the prefix is added once: "7" with count 3 and "0" gives "07",
// not "007".
std::string UtilsHelpers::AddCharIfLess(const std::string& text, int count,
                                        const std::string& toAdd) {
    if (static_cast<int>(text.size()) < count)
        return toAdd + text;
    return text;
}

void UtilsHelpers::EnableByEnum(int index, const std::vector<Handle<GameObject>>& list) {
    for (size_t i = 0; i < list.size(); ++i)
        if (GameObject* o = list[i].Get())
            o->SetActive(static_cast<int>(i) == index);
}

void UtilsHelpers::Lerp(Transform& toLerp, const Transform& target, float value) {
    MovePart(toLerp, target.Position(), value, false);
}

void UtilsHelpers::LerpLocal(Transform& toLerp, const Transform& target, float value) {
    MovePart(toLerp, target.LocalPosition(), value, true);
}

void UtilsHelpers::Lerp(Transform& toLerp, Vec3 target, float value) {
    MovePart(toLerp, target, value, false);
}

void UtilsHelpers::LerpLocal(Transform& toLerp, Vec3 target, float value) {
    MovePart(toLerp, target, value, true);
}

// Grandchildren are not looked at: a rectangle's own children decide its trigger's size.
Vec3 UtilsHelpers::GetRectScale(const Transform& rect, float z) {
    Rect own = RequireRect(rect).LocalRect();
    float w = own.width;
    float h = own.height;
    for (const Transform* child : rect.Children()) {
        // Width and height are maximised separately and child offsets are ignored: 100x20 with a
        // 60x50 child gives 100x50.
        Rect r = RequireRect(*child).LocalRect();
        w = std::max(w, r.width);
        h = std::max(h, r.height);
    }
    return {w, h, z};
}

void UtilsHelpers::SetAutoRectCollider(Transform& rectTrans, float z) {
    // Measured before the object is touched, so a throw for a missing rect transform leaves no
    // half-configured collider behind.
    Vec3 size = GetRectScale(rectTrans, z);
    GameObject& object = rectTrans.gameObject();
    BoxCollider* box = object.GetComponent<BoxCollider>();
    if (!box)
        box = object.AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
}

void UtilsHelpers::SetLayer(Transform& parent, int layer) {
    parent.gameObject().layer = layer;
    for (Transform* child : parent.Children())
        SetLayer(*child, layer);
}

Vec3 UtilsHelpers::RandomVector(Vec3 first, Vec3 second) {
    auto between = [](float a, float b) {
        // Sorting each pair lets the two corners come in any order, even mixed per axis.
        return CurrentRandom().Range(std::min(a, b), std::max(a, b));
    };
    // Braces evaluate left to right, so x, y and z are drawn in a fixed order and a repeated run
    // gets the same vector.
    return {between(first.x, second.x), between(first.y, second.y), between(first.z, second.z)};
}

int UtilsHelpers::RandomIndex(int count) {
    return CurrentRandom().Range(0, count);
}

void UtilsHelpers::CheckIndex(int index, size_t size) {
    // An empty list rejects every index, 0 included.
    if (index < 0 || static_cast<size_t>(index) >= size)
        throw std::out_of_range("index " + std::to_string(index) + " outside a list of " +
                                std::to_string(size));
}

Vec3 UtilsHelpers::GetBezierPos(Vec3 a, Vec3 b, Vec3 c, float t) {
    const float s = Mathf::Clamp01(t);
    // Repeated interpolation: p runs from a to c, q from c to b, and the result runs from p to q.
    // On one axis with a=0, c=4, b=10 and t=0.5, p=2, q=7 and the result is 4.5.
    const Vec3 p = a + (c - a) * s;
    const Vec3 q = c + (b - c) * s;
    return p + (q - p) * s;
}

}  // namespace game
