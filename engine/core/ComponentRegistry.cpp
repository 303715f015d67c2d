#include "engine/core/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

ComponentType& ComponentRegistry::Add(const std::string& name) {
    ComponentType& t = _types[name];
    t.name = name;
    return t;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
    auto it = _types.find(name);
    return it == _types.end() ? nullptr : &it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) const {
    const ComponentType* t = Find(name);
    if (!t || !t->create)
        return nullptr;
    return t->create();
}

const std::function<void(Component&)>* ComponentRegistry::FindOp(const Component& c,
                                                                 const std::string& op) const {
    // The component's own type first, then any registered base type it belongs to.
    if (const ComponentType* own = Find(c.TypeName())) {
        auto it = own->ops.find(op);
        if (it != own->ops.end())
            return &it->second;
    }
    for (auto& [name, type] : _types) {
        if (!type.accepts || !type.accepts(&c))
            continue;
        auto it = type.ops.find(op);
        if (it != type.ops.end())
            return &it->second;
    }
    return nullptr;
}

const std::function<void(Component&, bool)>* ComponentRegistry::FindBoolOp(
    const Component& c, const std::string& op) const {
    if (const ComponentType* own = Find(c.TypeName())) {
        auto it = own->boolOps.find(op);
        if (it != own->boolOps.end())
            return &it->second;
    }
    for (auto& [name, type] : _types) {
        if (!type.accepts || !type.accepts(&c))
            continue;
        auto it = type.boolOps.find(op);
        if (it != type.boolOps.end())
            return &it->second;
    }
    return nullptr;
}

}  // namespace engine
