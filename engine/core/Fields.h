#pragma once
// Scene fields. Each component describes its fields once, in Describe(FieldVisitor&):
//
//     void Describe(FieldVisitor& v) override {
//         v("_maxForceTime", _maxForceTime);
//         v("_target", _target);            // Handle<Transform>
//         v.ReadOnly("_count", _count);     // shown in a dump, never loaded
//     }
//
// The same description serves loading scene files, cloning templates (references inside the
// template are remapped to the clone) and dumping values for debugging.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/ActionList.h"
#include "engine/core/Curve.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TemplateRef.h"

namespace engine {

class GameObject;
class Component;

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec3,
    Rgba,
    Curve,
    Object,       // Handle<GameObject>
    Component,    // Handle<T>, T a component (transforms included)
    Template,     // TemplateRef
    Sound,        // SoundClip
    Actions,      // ActionList
    BoolActions,  // BoolActionList
};
const char* FieldKindName(FieldKind kind);

// What a component reference accepts: the type's name and a check of a candidate.
struct RefType {
    const char* name;
    bool (*accepts)(const Component*);
};

// How to reach the elements of a std::vector field without knowing its element type.
struct ListOps {
    size_t (*size)(const void* list);
    void (*resize)(void* list, size_t n);
    void* (*at)(void* list, size_t i);
};

struct FieldInfo {
    const char* name;
    FieldKind kind;
    const RefType* ref = nullptr;   // set for FieldKind::Component
    const ListOps* list = nullptr;  // set when the field is a std::vector of the kind
    bool readOnly = false;          // dumped and cloned, never read from scene files
};

// A sound clip named by its path under assets/; the audio backend loads it on first play.
struct SoundClip {
    std::string path;
    bool Empty() const { return path.empty(); }
    bool operator==(const SoundClip&) const = default;
};

namespace detail {
template <class T>
struct FieldTraits;
// The value types a field may have, each with its kind.
#define ENGINE_FIELD_KIND(Type, Kind)                      \
    template <>                                            \
    struct FieldTraits<Type> {                             \
        static constexpr FieldKind kind = FieldKind::Kind; \
    };
ENGINE_FIELD_KIND(bool, Bool)
ENGINE_FIELD_KIND(int, Int)
ENGINE_FIELD_KIND(float, Float)
ENGINE_FIELD_KIND(std::string, String)
ENGINE_FIELD_KIND(Vec3, Vec3)
ENGINE_FIELD_KIND(Rgba, Rgba)
ENGINE_FIELD_KIND(Curve, Curve)
ENGINE_FIELD_KIND(TemplateRef, Template)
ENGINE_FIELD_KIND(SoundClip, Sound)
ENGINE_FIELD_KIND(ActionList, Actions)
ENGINE_FIELD_KIND(BoolActionList, BoolActions)
ENGINE_FIELD_KIND(Handle<GameObject>, Object)
#undef ENGINE_FIELD_KIND

template <class T>
struct FieldTraits<Handle<T>> {
    static constexpr FieldKind kind = FieldKind::Component;
    static bool Accepts(const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }
    static inline const RefType ref{T::StaticTypeName(), &Accepts};
};

template <class T>
struct VectorOps {
    static size_t Size(const void* l) { return static_cast<const std::vector<T>*>(l)->size(); }
    static void Resize(void* l, size_t n) { static_cast<std::vector<T>*>(l)->resize(n); }
    static void* At(void* l, size_t i) { return &(*static_cast<std::vector<T>*>(l))[i]; }
    static inline const ListOps ops{&Size, &Resize, &At};
};

template <class T>
struct IsVector : std::false_type {
    using Element = T;
};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};

template <class T>
FieldInfo MakeInfo(const char* name, bool readOnly) {
    FieldInfo info{name, FieldKind::Bool};
    info.readOnly = readOnly;
    using Elem = typename IsVector<T>::Element;
    if constexpr (IsVector<T>::value)
        info.list = &VectorOps<Elem>::ops;
    info.kind = FieldTraits<Elem>::kind;
    if constexpr (FieldTraits<Elem>::kind == FieldKind::Component)
        info.ref = &FieldTraits<Elem>::ref;
    return info;
}
}  // namespace detail

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(const FieldInfo& info, void* member) = 0;

    template <class T>
    void operator()(const char* name, T& member) {
        Visit(detail::MakeInfo<T>(name, false), &member);
    }
    template <class T>
    void ReadOnly(const char* name, T& member) {
        Visit(detail::MakeInfo<T>(name, true), &member);
    }
};

// Collected by Component::Validate after a scene file is loaded; each problem names the
// field and what was expected of it.
class Validation {
public:
    void Require(bool ok, const std::string& field, const std::string& expectation) {
        if (!ok)
            problems.push_back({field, expectation});
    }
    // Counts, sizes and times each have a range, so that no file can ask for two billion
    // particles or a pause of no time at all. The expectation names what the number counts
    // ("particles", "seconds") and the value found: "particles from 0 to 1000, got 5000".
    void InRange(int value, int min, int max, const std::string& field, const std::string& unit);
    void InRange(float value, float min, float max, const std::string& field,
                 const std::string& unit);
    // Above `min` (which is not allowed) and at most `max`: a time that must pass, a size that
    // must show.
    void AboveUpTo(float value, float min, float max, const std::string& field,
                   const std::string& unit);
    struct Problem {
        std::string field;
        std::string expectation;
    };
    std::vector<Problem> problems;
};

}  // namespace engine
