#pragma once
// Scene fields. Each component records its fields once, in Describe(FieldVisitor&): the name a
// scene file uses, the member (whose type gives the kind and whose initial value is the
// default) and, for numbers, the range a file may ask for with its unit:
//
//     void Describe(FieldVisitor& v) override {
//         v("_maxForceTime", _maxForceTime, RangeAbove(0, 60, "seconds"));  // 0 excluded
//         v("_count", _count, Range(0, 100, "pieces"));                      // both ends in
//         v("_target", _target);            // Handle<Transform>
//         v.ReadOnly("_hits", _hits);       // shown in a dump, never loaded
//     }
//
// That one record serves loading scene files (the range is checked after the file is read, the
// message names the range), describing types (nailrush-validate --describe), cloning templates
// (references inside the template are remapped to the clone), dumping values, and tools that
// read and write a live component's fields (engine/data/FieldRecords.h). What each kind does
// with a value (read, check, describe, write) is one table, engine/data/FieldKinds.cpp.
#include <string>
#include <type_traits>
#include <unordered_map>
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
constexpr size_t kFieldKindCount = static_cast<size_t>(FieldKind::BoolActions) + 1;

// The numbers a field accepts: from `min` (or above it, when `minExcluded`) to `max`, counted
// in `unit` ("seconds", "particles"), which every message and description names. A field
// without one takes any value of its type.
struct FieldRange {
    double min = 0;
    double max = 0;
    bool minExcluded = false;
    const char* unit = nullptr;
    constexpr bool Limited() const { return unit != nullptr; }
};
// Both ends allowed: a count, a volume, a time that may be 0.
constexpr FieldRange Range(double min, double max, const char* unit) {
    return {min, max, false, unit};
}
// Above `min`, at most `max`: a time that must pass, a size that must show.
constexpr FieldRange RangeAbove(double min, double max, const char* unit) {
    return {min, max, true, unit};
}

class Trackable;
// Maps objects and components of a source hierarchy to their clones. Filled while the copy is
// made and only read afterwards, while the fields are copied: one flat list sorted once, so a
// clone allocates no node per entry and each reference is a binary search.
class CloneMap {
public:
    void Reserve(size_t n) { _pairs.reserve(n); }
    void Add(const Trackable* from, const Trackable* to) {
        _pairs.push_back({from, to});
        _sorted = false;
    }
    // Sorts the list; Find works without it too, by walking the list.
    void Seal();
    // The clone of from, or null when from is not part of the copy.
    const Trackable* Find(const Trackable* from) const;
    size_t Size() const { return _pairs.size(); }

private:
    struct Pair {
        const Trackable* from;
        const Trackable* to;
    };
    std::vector<Pair> _pairs;
    bool _sorted = true;
};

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

// Copies one value of a field's element type, references remapped through the map.
using CopyOp = void (*)(const void* from, void* to, const CloneMap& map);

struct FieldInfo {
    const char* name;
    FieldKind kind;
    const RefType* ref = nullptr;   // set for FieldKind::Component
    const ListOps* list = nullptr;  // set when the field is a std::vector of the kind
    bool readOnly = false;          // dumped and cloned, never read from scene files
    FieldRange range;               // of every element, for a list
    CopyOp copy = nullptr;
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

// A value copied as it is; references (and the calls of action lists) are remapped.
void Remap(const HandleBase& from, HandleBase& to, const CloneMap& map);
template <class T>
void CopyValue(const void* from, void* to, const CloneMap& map) {
    const T& source = *static_cast<const T*>(from);
    T& target = *static_cast<T*>(to);
    if constexpr (std::is_base_of_v<HandleBase, T>) {
        Remap(source, target, map);
    } else if constexpr (requires(const T& t) { t.calls; }) {
        // The calls a scene file set; callbacks added in code stay with their list. A clone's
        // calls run on the clone's components where the originals ran on the template's.
        target.calls = source.calls;
        for (size_t i = 0; i < source.calls.size(); ++i) {
            Remap(source.calls[i].target, target.calls[i].target, map);
            Remap(source.calls[i].bound, target.calls[i].bound, map);
        }
    } else {
        target = source;
    }
}

template <class T>
FieldInfo MakeInfo(const char* name, bool readOnly, FieldRange range = {}) {
    FieldInfo info{};
    info.name = name;
    info.readOnly = readOnly;
    using Elem = typename IsVector<T>::Element;
    if constexpr (IsVector<T>::value)
        info.list = &VectorOps<Elem>::ops;
    info.kind = FieldTraits<Elem>::kind;
    if constexpr (FieldTraits<Elem>::kind == FieldKind::Component)
        info.ref = &FieldTraits<Elem>::ref;
    info.range = range;
    info.copy = &CopyValue<Elem>;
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
    // A number (or list of numbers) with the range a scene file may ask for.
    template <class T>
    void operator()(const char* name, T& member, FieldRange range) {
        using Elem = typename detail::IsVector<T>::Element;
        static_assert(std::is_same_v<Elem, int> || std::is_same_v<Elem, float>,
                      "only int and float fields have a range");
        Visit(detail::MakeInfo<T>(name, false, range), &member);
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
    // A field's own range belongs in its record (FieldVisitor); these are for ranges that
    // depend on other fields. The expectation names what the number counts ("particles",
    // "seconds") and the value found: "particles from 0 to 1000, got 5000".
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

// "seconds above 0 and at most 60": what a range asks for, as messages and descriptions say it
// (ints are written as ints, floats in their shortest spelling).
std::string RangeText(const FieldRange& range, FieldKind kind);
// The shortest text that reads back as the same float, so a message quotes the file's number.
std::string NumberText(float value);

}  // namespace engine
