#pragma once
// Component types by name, for scene files, and the operations of each type that scene data
// may call (action lists, buttons, toggles).
//
//     namespace {
//     engine::Registrar<LevelManager> registrar([](auto& type) {
//         type.Op("Restart", &LevelManager::Restart);
//     });
//     }
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    bool (*accepts)(const Component*) = nullptr;
    std::map<std::string, std::function<void(Component&)>> ops;
    std::map<std::string, std::function<void(Component&, bool)>> boolOps;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Get();
    ComponentType& Add(const std::string& name);
    const ComponentType* Find(const std::string& name) const;
    const std::map<std::string, ComponentType>& Types() const { return _types; }
    // A new component of the named type, or null if the type is unknown.
    std::unique_ptr<Component> Create(const std::string& name) const;
    // An operation of a component's type or of one of the types it is registered under.
    const std::function<void(Component&)>* FindOp(const Component& c, const std::string& op) const;
    const std::function<void(Component&, bool)>* FindBoolOp(const Component& c,
                                                            const std::string& op) const;

private:
    std::map<std::string, ComponentType> _types;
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

template <class T>
struct Registrar {
    explicit Registrar(std::function<void(TypeRegistration<T>&)> describe = {}) {
        ComponentType& type = ComponentRegistry::Get().Add(T::StaticTypeName());
        if constexpr (!std::is_abstract_v<T>)
            type.create = [] { return std::make_unique<T>(); };
        type.accepts = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        TypeRegistration<T> reg(type);
        if (describe)
            describe(reg);
    }
};

}  // namespace engine
