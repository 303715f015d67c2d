#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"

namespace engine {

namespace {
std::string Describe(const Component& c, const char* phase) {
    return std::string(c.TypeName()) + "." + phase + " on '" + c.gameObject().name + "'";
}

template <class F>
void Guarded(Component& c, const char* phase, F&& f) {
    try {
        f();
    } catch (...) {
        Engine::ReportException(Describe(c, phase));
    }
}
}  // namespace

Scene::Scene(Engine* engine, std::string name, int buildIndex)
    : _engine(engine), _name(std::move(name)), _buildIndex(buildIndex) {}

Scene::~Scene() {
    Clear();
}

GameObject* Scene::CreateObject(const std::string& name, Transform* parent, bool rect) {
    _objects.push_back(std::unique_ptr<GameObject>(new GameObject(*this, name)));
    GameObject* obj = _objects.back().get();
    std::unique_ptr<Transform> t;
    if (rect)
        t = std::make_unique<RectTransform>();
    else
        t = std::make_unique<Transform>();
    obj->_transform = t.get();
    obj->AddComponent(std::move(t));
    if (parent)
        obj->_transform->SetParent(parent, false);
    return obj;
}

void Scene::OnComponentAdded(Component& c) {
    _components.push_back(&c);
    if (!dynamic_cast<Transform*>(&c))
        _behaviours.push_back(&c);
    if (_templateStore)
        return;
    _pendingAwake.push_back(&c);
    if (_awakeSuspended == 0)
        FlushAwake();
}

void Scene::FlushAwake() {
    // Awake may add components; they join the end of the list and wake in this same pass.
    ++_awakeSuspended;
    for (size_t i = 0; i < _pendingAwake.size(); ++i) {
        Component* c = _pendingAwake[i];
        if (!c->_destroyed && c->gameObject().ActiveInHierarchy())
            Wake(*c);
    }
    _pendingAwake.clear();
    --_awakeSuspended;
}

void Scene::Wake(Component& c) {
    if (c._awoken)
        return;
    c._awoken = true;
    Guarded(c, "Awake", [&] { c.Awake(); });
    if (c._enabled && !c._destroyed && c.gameObject().ActiveInHierarchy() && !c._enabledCalled) {
        c._enabledCalled = true;
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    }
}

void Scene::OnActiveChanged(GameObject& object, bool nowActive) {
    if (_templateStore || object._destroyed)
        return;
    if (nowActive) {
        for (size_t i = 0; i < object._components.size(); ++i) {
            Component& c = *object._components[i];
            if (c._destroyed)
                continue;
            if (!c._awoken) {
                // Objects that were inactive since creation wake on their first activation.
                if (_awakeSuspended == 0)
                    Wake(c);
            } else if (c._enabled && !c._enabledCalled) {
                c._enabledCalled = true;
                Guarded(c, "OnEnable", [&] { c.OnEnable(); });
            }
        }
        return;
    }
    if (_engine)
        _engine->routines().StopAllOn(object);
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        if (c._enabledCalled) {
            c._enabledCalled = false;
            Guarded(c, "OnDisable", [&] { c.OnDisable(); });
        }
    }
}

void Scene::OnComponentEnabledChanged(Component& c) {
    if (_templateStore || !c._awoken || c._destroyed || !c.gameObject().ActiveInHierarchy())
        return;
    if (c._enabled && !c._enabledCalled) {
        c._enabledCalled = true;
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    } else if (!c._enabled && c._enabledCalled) {
        c._enabledCalled = false;
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void Scene::Destroy(GameObject* object, float delay) {
    if (!object || object->_destroyed)
        return;
    if (delay > 0) {
        _delayed.push_back({object, (_engine ? _engine->time().scaledTime : 0) + delay});
        return;
    }
    MarkDestroyed(*object);
}

void Scene::MarkDestroyed(GameObject& object) {
    if (object._destroyed)
        return;
    object._destroyed = true;
    _hasDestroyed = true;
    if (_engine)
        _engine->routines().StopAllOn(object);
    for (auto& c : object._components) {
        c->_destroyed = true;
        if (c->_enabledCalled) {
            c->_enabledCalled = false;
            Guarded(*c, "OnDisable", [&] { c->OnDisable(); });
        }
    }
    std::vector<Transform*> children = object._transform->Children();
    for (Transform* child : children)
        MarkDestroyed(child->gameObject());
}

void Scene::Destroy(Component* component) {
    if (!component || component->_destroyed)
        return;
    if (component == &component->gameObject().transform()) {
        Destroy(&component->gameObject());
        return;
    }
    component->_destroyed = true;
    component->gameObject()._hasRemovedComponents = true;
    _hasDestroyed = true;
    if (_engine)
        _engine->routines().StopAll(*component);
    if (component->_enabledCalled) {
        component->_enabledCalled = false;
        Guarded(*component, "OnDisable", [&] { component->OnDisable(); });
    }
}

GameObject* Scene::Find(const std::string& name) const {
    for (auto& o : _objects)
        if (!o->_destroyed && o->_activeInHierarchy && o->name == name)
            return o.get();
    return nullptr;
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
    for (auto& o : _objects)
        if (!o->_destroyed && o->_activeInHierarchy && o->tag == tag)
            return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : _objects)
        if (!o->_destroyed && o->_activeInHierarchy && o->tag == tag)
            out.push_back(o.get());
    return out;
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> out;
    for (auto& o : _objects)
        if (!o->_transform->Parent())
            out.push_back(o.get());
    return out;
}

template <class F>
void Scene::ForEachLive(F&& f) {
    // Components added during the pass wait for the next frame.
    size_t n = _behaviours.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = _behaviours[i];
        if (!c || !c->_awoken || c->_destroyed || !c->_enabled)
            continue;
        if (!c->gameObject()._activeInHierarchy)
            continue;
        f(*c);
    }
}

void Scene::RunStarts() {
    if (_templateStore)
        return;
    for (size_t i = 0; i < _behaviours.size(); ++i) {
        Component* c = _behaviours[i];
        if (!c || c->_started || !c->_awoken || c->_destroyed || !c->_enabled)
            continue;
        if (!c->gameObject()._activeInHierarchy)
            continue;
        c->_started = true;
        Guarded(*c, "Start", [&] { c->Start(); });
    }
}

void Scene::RunFixedUpdate() {
    ForEachLive([](Component& c) {
        if (c._started)
            Guarded(c, "FixedUpdate", [&] { c.FixedUpdate(); });
    });
}

void Scene::RunUpdate() {
    ForEachLive([](Component& c) {
        if (c._started)
            Guarded(c, "Update", [&] { c.Update(); });
    });
}

void Scene::RunLateUpdate() {
    ForEachLive([](Component& c) {
        if (c._started)
            Guarded(c, "LateUpdate", [&] { c.LateUpdate(); });
    });
}

void Scene::ProcessDelayedDestroys() {
    if (_delayed.empty() || !_engine)
        return;
    double now = _engine->time().scaledTime;
    std::vector<DelayedDestroy> due;
    std::erase_if(_delayed, [&](DelayedDestroy& d) {
        if (d.object.Empty())
            return true;
        if (d.at > now)
            return false;
        due.push_back(d);
        return true;
    });
    for (auto& d : due)
        Destroy(d.object.Get());
}

void Scene::EndOfFrame() {
    ProcessDelayedDestroys();
    if (_hasDestroyed)
        DeleteDestroyed();
}

void Scene::DeleteDestroyed() {
    _hasDestroyed = false;
    // OnDestroy first, everywhere, while every object still exists.
    for (Component* c : _components) {
        if (c && c->_destroyed && c->_awoken) {
            c->_awoken = false;
            Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    }
    auto dead = [](const Component* c) { return c->_destroyed; };
    std::erase_if(_components, dead);
    std::erase_if(_behaviours, dead);
    std::erase_if(_pendingAwake, dead);
    for (auto& o : _objects) {
        if (o->_destroyed) {
            Transform* parent = o->_transform->Parent();
            if (parent && !parent->gameObject()._destroyed)
                o->_transform->DetachFromParent();
            // A live child put under a dying object after it was destroyed becomes a root.
            for (Transform* child : o->_transform->_children)
                if (!child->gameObject()._destroyed)
                    child->SetParentLink(nullptr);
        } else {
            o->DeleteRemovedComponents();
        }
    }
    std::erase_if(_objects, [](const std::unique_ptr<GameObject>& o) { return o->_destroyed; });
}

void Scene::Clear() {
    for (Component* c : _components) {
        if (c && c->_awoken) {
            c->_awoken = false;
            Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    }
    _components.clear();
    _behaviours.clear();
    _pendingAwake.clear();
    _delayed.clear();
    for (auto& o : _objects)
        o->CutLifeline();
    // Children before parents: delete in reverse creation order, detaching as we go.
    while (!_objects.empty()) {
        auto& o = _objects.back();
        for (Transform* child : o->_transform->_children)
            child->SetParentLink(nullptr);
        o->_transform->_children.clear();
        o->_transform->DetachFromParent();
        _objects.pop_back();
    }
}

}  // namespace engine
