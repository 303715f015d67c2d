/*
 * Keeps component types in a map by name, creates components from them and looks up their
 * operations. Add hands out a reference through which an entry is filled; creation and operation
 * lookups read it later. Map nodes don't move, so that reference and the pointers remembered in
 * _byType stay good as more types are added.
 */
#include "engine/core/ComponentRegistry.h"

#include <stdexcept>

namespace engine {

ComponentType& ComponentRegistry::Add(const std::string& name) {
    auto [it, added] = _types.try_emplace(name);
    if (!added)
        throw std::logic_error("component type '" + name + "' is registered twice");
    it->second.name = name;
    return it->second;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
    auto it = _types.find(name);
    return it == _types.end() ? nullptr : &it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    auto it = _types.find(name);
    // A type registered while abstract has an empty create, and calling an empty std::function
    // would throw.
    if (it == _types.end() || !it->second.create)
        return nullptr;
    return it->second.create();
}

std::unique_ptr<Component> ComponentRegistry::CreateLike(const Component& like) const {
    // typeid on a reference gives the object's dynamic type, so a derived component gets its own
    // entry.
    const std::type_info* key = &typeid(like);
    auto it = _byType.find(key);
    const ComponentType* type = it != _byType.end() ? it->second : nullptr;
    if (!type) {
        auto named = _types.find(std::string_view(like.TypeName()));
        if (named == _types.end())
            return nullptr;
        type = &named->second;
        _byType.emplace(key, type);
    }
    return type->create ? type->create() : nullptr;
}

// The member pointer picks which of a type's operation maps to search, so one walk serves both
// signatures.
template <class Ops>
const typename Ops::mapped_type* ComponentRegistry::FindIn(Ops ComponentType::*ops,
                                                           const Component& c,
                                                           const std::string& op) const {
    // The component's own type first, then any registered base type it belongs to.
    if (const ComponentType* own = Find(c.TypeName())) {
        auto it = (own->*ops).find(op);
        if (it != (own->*ops).end())
            return &it->second;
    }
    // Also reached when the own type lacks op. Types are tried in name order, not by closeness of
    // inheritance: if bases A and B both have op, A's is returned.
    for (auto& [name, type] : _types) {
        if (!type.accepts || !type.accepts(&c))
            continue;
        auto it = (type.*ops).find(op);
        if (it != (type.*ops).end())
            return &it->second;
    }
    return nullptr;
}

const std::function<void(Component&)>* ComponentRegistry::FindOp(const Component& c,
                                                                 const std::string& op) const {
    return FindIn(&ComponentType::ops, c, op);
}

const std::function<void(Component&, bool)>* ComponentRegistry::FindBoolOp(
    const Component& c, const std::string& op) const {
    return FindIn(&ComponentType::boolOps, c, op);
}

}  // namespace engine
