#pragma once
// The game's synchronous helpers: geometry, colour and list operations. They keep no state.
// Game code reaches them as Utils::GetBezierPos and so on (Utils.h).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace game {

class UtilsHelpers {
public:
    UtilsHelpers() = delete;

    // Quadratic Bezier from `a` to `b` pulled toward `c`; t is clamped to [0, 1].
    static engine::Vec3 GetBezierPos(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, float t);

    // Masks for a component-wise product. The negative directions flip the kept axes.
    static constexpr engine::Vec3 NoUp() { return {1, 0, 1}; }
    static constexpr engine::Vec3 NoDown() { return {-1, 0, -1}; }
    static constexpr engine::Vec3 NoLeft() { return {0, -1, -1}; }
    static constexpr engine::Vec3 NoRight() { return {0, 1, 1}; }
    static constexpr engine::Vec3 NoForward() { return {1, 1, 0}; }
    static constexpr engine::Vec3 NoBack() { return {-1, -1, 0}; }
    static constexpr engine::Vec3 UpMultiply(float t) { return {1, t, 1}; }
    static constexpr engine::Vec3 DownMultiply(float t) { return {-1, t, -1}; }
    static constexpr engine::Vec3 LeftMultiply(float t) { return {t, -1, -1}; }
    static constexpr engine::Vec3 RightMultiply(float t) { return {t, 1, 1}; }
    static constexpr engine::Vec3 ForwardMultiply(float t) { return {1, 1, t}; }
    static constexpr engine::Vec3 BackMultiply(float t) { return {-1, -1, t}; }

    // `toAdd` + `text` when `text` is shorter than `count` characters (one prefix, however
    // short it is), else `text` unchanged.
    static std::string AddCharIfLess(const std::string& text, int count, const std::string& toAdd);
    // Sets "_Color", then "_EmissionColor" of a material (anything with SetColor(name, colour)).
    template <class M>
    static void SetAllColor(M& mat, engine::Rgba targetColor) {
        mat.SetColor("_Color", targetColor);
        mat.SetColor("_EmissionColor", targetColor);
    }
    // Element `index` active, every other inactive; an index outside the list leaves all off.
    static void EnableByEnum(int index,
                             const std::vector<engine::Handle<engine::GameObject>>& list);
    // Moves `toLerp` the fraction `value` (clamped to [0, 1]) of the way from where it is now to
    // the target: world positions, or local ones for LerpLocal (a target transform's local
    // position is used as it is, relative to its own parent).
    static void Lerp(engine::Transform& toLerp, const engine::Transform& target, float value);
    static void LerpLocal(engine::Transform& toLerp, const engine::Transform& target, float value);
    static void Lerp(engine::Transform& toLerp, engine::Vec3 target, float value);
    static void LerpLocal(engine::Transform& toLerp, engine::Vec3 target, float value);
    // Element `index` of: the T on `temp`'s own object (if any), then every T on that object and
    // its active descendants, depth first; so the object's own T is listed twice.
    template <class T>
    static T* GetComponentSelfOrChild(const engine::Transform& temp, int index) {
        std::vector<T*> found;
        if (T* own = temp.gameObject().GetComponent<T>())
            found.push_back(own);
        for (const engine::GameObject* o : temp.gameObject().SelfAndDescendants(false))
            for (T* t : o->GetComponents<T>())
                found.push_back(t);
        CheckIndex(index, found.size());
        return found[static_cast<size_t>(index)];
    }
    // The largest width and height among a UI rectangle and its direct children, and `z`.
    // `rect` and its children must be rect transforms (std::invalid_argument otherwise).
    static engine::Vec3 GetRectScale(const engine::Transform& rect, float z);
    // The object's box collider (added if missing) as a trigger the size of GetRectScale; its
    // centre stays.
    static void SetAutoRectCollider(engine::Transform& rectTrans, float z);
    // The layer of `parent`'s object and of all its descendants.
    static void SetLayer(engine::Transform& parent, int layer);
    // Appends every T of every descendant of `temp` (not `temp` itself), depth-first pre-order.
    template <class T>
    static void Find(const engine::Transform& temp, std::vector<T*>& baseList) {
        for (engine::Transform* child : temp.Children()) {
            for (T* t : child->gameObject().GetComponents<T>())
                baseList.push_back(t);
            Find(*child, baseList);
        }
    }
    // Each component uniform between the same components of `first` and `second`, ends included.
    static engine::Vec3 RandomVector(engine::Vec3 first, engine::Vec3 second);
    // In place: the element at `id` repeated right after itself.
    template <class T>
    static void Dublicate(std::vector<T>& list, int id) {
        CheckIndex(id, list.size());
        T element = list[static_cast<size_t>(id)];
        list.insert(list.begin() + id + 1, std::move(element));
    }
    // A new list with `toAdd` right after the element at `id` (-1 puts it first).
    template <class T>
    static std::vector<T> AddAt(const std::vector<T>& list, int id, const T& toAdd) {
        if (id != -1)
            CheckIndex(id, list.size());
        std::vector<T> result = list;
        result.insert(result.begin() + id + 1, toAdd);
        return result;
    }
    // A new list of the same elements in a random order, every order equally likely.
    template <class T>
    static std::vector<T> Shuffle(const std::vector<T>& list) {
        std::vector<T> pool = list;
        std::vector<T> result;
        result.reserve(list.size());
        while (!pool.empty()) {
            int i = RandomIndex(static_cast<int>(pool.size()));
            result.push_back(std::move(pool[static_cast<size_t>(i)]));
            pool.erase(pool.begin() + i);
        }
        return result;
    }
    // Uniform in 0 .. count - 1, from the running engine's generator (the shared one without).
    static int RandomIndex(int count);
    // std::out_of_range unless 0 <= index < size.
    static void CheckIndex(int index, size_t size);
};

}  // namespace game
