#pragma once
// Component types by name, for scene files, and the operations of each type that scene data
// may call (action lists, buttons, toggles). Each engine owns one; every module fills it with
// its types through one function the program calls at start-up, so what is registered is
// written down in one place per module and nothing depends on the order static objects run in:
//
//     void RegisterLevelTypes(engine::ComponentRegistry& types) {
//         types.Register<LevelManager>().Op("Restart", &LevelManager::Restart);
//     }
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Component.h"

namespace engine {

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    bool (*accepts)(const Component*) = nullptr;
    std::map<std::string, std::function<void(Component&)>> ops;
    std::map<std::string, std::function<void(Component&, bool)>> boolOps;
};

template <class T>
class TypeRegistration {
public:
    explicit TypeRegistration(ComponentType& type) : _type(type) {}
    TypeRegistration& Op(const std::string& name, void (T::*op)()) {
        _type.ops[name] = [op](Component& c) { (static_cast<T&>(c).*op)(); };
        return *this;
    }
    TypeRegistration& BoolOp(const std::string& name, void (T::*op)(bool)) {
        _type.boolOps[name] = [op](Component& c, bool v) { (static_cast<T&>(c).*op)(v); };
        return *this;
    }

private:
    ComponentType& _type;
};

class ComponentRegistry {
public:
    // Adds T under its type name. A second type of a name already taken is a programming
    // error (two modules naming a type alike) and throws std::logic_error, so it shows at
    // start-up instead of one type silently standing in for the other.
    template <class T>
    TypeRegistration<T> Register() {
        ComponentType& type = Add(T::StaticTypeName());
        if constexpr (!std::is_abstract_v<T>)
            type.create = [] { return std::make_unique<T>(); };
        type.accepts = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        return TypeRegistration<T>(type);
    }

    const ComponentType* Find(const std::string& name) const;
    const std::map<std::string, ComponentType, std::less<>>& Types() const { return _types; }
    // A new component of the named type, or null if the type is unknown. By a view of the
    // name: cloning asks by each component's type name, and a name of more than fifteen
    // letters would otherwise be copied to the heap for each lookup.
    std::unique_ptr<Component> Create(std::string_view name) const;
    // A new component of the same registered type as `like` (null if its type is unknown):
    // cloning asks this for every component it copies, so the type found for each C++ type
    // is remembered instead of searched by name each time.
    std::unique_ptr<Component> CreateLike(const Component& like) const;
    // An operation of a component's type or of one of the types it is registered under.
    const std::function<void(Component&)>* FindOp(const Component& c, const std::string& op) const;
    const std::function<void(Component&, bool)>* FindBoolOp(const Component& c,
                                                            const std::string& op) const;
    // The operation an action list of these arguments may call (none: FindOp, a bool:
    // FindBoolOp).
    template <class... Args>
    const std::function<void(Component&, Args...)>* FindOpOf(const Component& c,
                                                             const std::string& op) const {
        if constexpr (sizeof...(Args) == 0)
            return FindOp(c, op);
        else
            return FindBoolOp(c, op);
    }

private:
    ComponentType& Add(const std::string& name);
    template <class Ops>
    const typename Ops::mapped_type* FindIn(Ops ComponentType::*ops, const Component& c,
                                            const std::string& op) const;

    std::map<std::string, ComponentType, std::less<>> _types;
    // By C++ type: only types found are kept (a type registered later is still found by name).
    mutable std::unordered_map<const std::type_info*, const ComponentType*> _byType;
};

}  // namespace engine
