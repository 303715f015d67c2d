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

// Erases the dead from a list kept in creation order, looking only from the first element made
// at or after `first` (the oldest of the dying): a level's own objects, made at load, lie before
// what it spawns and destroys, so most of each list is never touched.
template <class T, class Sequence, class Dead>
void EraseDeadFrom(std::vector<T>& list, uint64_t first, Sequence sequence, Dead dead) {
    auto from = std::partition_point(list.begin(), list.end(),
                                     [&](const T& x) { return sequence(x) < first; });
    list.erase(std::remove_if(from, list.end(), dead), list.end());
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
    c._sequence = _nextSequence++;
    _components.push_back(&c);
    JoinTypeLists(c);
    if (_templateStore)
        return;
    // Added to an object already destroyed (from outside, or from a callback of its own
    // destruction): it goes with the object, never woken, so no list keeps it past its object.
    if (c.gameObject()._destroyed) {
        MarkDestroyed(c);
        c.ReleaseHandles();
        return;
    }
    const unsigned callbacks = c.Callbacks();
    if (callbacks & kFixedUpdate)
        _fixedUpdates.push_back(&c);
    if (callbacks & kUpdate)
        _updates.push_back(&c);
    if (callbacks & kLateUpdate)
        _lateUpdates.push_back(&c);
    if (callbacks)
        _pendingStart.push_back(&c);
    _pendingAwake.push_back(&c);
    if (_awakeSuspended == 0)
        FlushAwake();
}

// --- lifecycle moves --------------------------------------------------------------------------

void Scene::Wake(Component& c) {
    if (c._stage != Stage::Created)
        return;
    c._stage = Stage::Awoken;
    Guarded(c, "Awake", [&] { c.Awake(); });
    if (c._enabled && !c.IsDestroyed() && c.gameObject().ActiveInHierarchy() && !c._enabledCalled)
        CallOnEnable(c);
}

void Scene::StartOne(Component& c) {
    c._stage = Stage::Started;
    Guarded(c, "Start", [&] { c.Start(); });
}

void Scene::CallOnEnable(Component& c) {
    c._enabledCalled = true;
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
}

void Scene::CallOnDisable(Component& c) {
    c._enabledCalled = false;
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void Scene::MarkDestroyed(Component& c) {
    c._stage = c.Awoken() ? Stage::Destroyed : Stage::Finished;
    _pendingDestroy.push_back(&c);
}

void Scene::CallOnDestroy(Component& c) {
    if (c._stage == Stage::Created || c._stage == Stage::Finished)
        return;
    c._stage = Stage::Finished;
    Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
}

// ----------------------------------------------------------------------------------------------

void Scene::FlushAwake() {
    // Awake may add components; they join the end of the list and wake in this same pass.
    ++_awakeSuspended;
    for (size_t i = 0; i < _pendingAwake.size(); ++i) {
        Component* c = _pendingAwake[i];
        if (!c->IsDestroyed() && c->gameObject().ActiveInHierarchy())
            Wake(*c);
    }
    _pendingAwake.clear();
    --_awakeSuspended;
}

void Scene::OnActiveChanged(GameObject& object, bool nowActive) {
    if (_templateStore || object._destroyed)
        return;
    if (nowActive) {
        for (size_t i = 0; i < object._components.size(); ++i) {
            Component& c = *object._components[i];
            if (c.IsDestroyed())
                continue;
            if (c._stage == Stage::Created) {
                // Objects that were inactive since creation wake on their first activation;
                // inside a batch or an Awake, with the others of the pass.
                if (_awakeSuspended == 0)
                    Wake(c);
                else
                    _pendingAwake.push_back(&c);
            } else if (c._enabled && !c._enabledCalled) {
                CallOnEnable(c);
            }
        }
        return;
    }
    if (_engine)
        _engine->routines().StopAllOn(object);
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        if (c._enabledCalled)
            CallOnDisable(c);
    }
}

void Scene::OnComponentEnabledChanged(Component& c) {
    if (_templateStore || !c.Awoken() || !c.gameObject().ActiveInHierarchy())
        return;
    if (c._enabled && !c._enabledCalled)
        CallOnEnable(c);
    else if (!c._enabled && c._enabledCalled)
        CallOnDisable(c);
}

void Scene::Destroy(GameObject* object, float delay) {
    if (!object || object->_destroyed)
        return;
    if (delay > 0) {
        _delayed.push_back({object, (_engine ? _engine->time().scaledTime : 0) + delay});
        return;
    }
    std::vector<GameObject*> marked;
    MarkDestroyed(*object, marked);
    // Gone for handles, and so for events, from here on, though the objects stay until the end
    // of the frame; their own OnDisable still saw them whole.
    for (GameObject* o : marked) {
        o->ReleaseHandles();
        for (auto& c : o->_components)
            c->ReleaseHandles();
    }
}

void Scene::MarkDestroyed(GameObject& object, std::vector<GameObject*>& marked) {
    if (object._destroyed)
        return;
    object._destroyed = true;
    marked.push_back(&object);
    _pendingDestroyObjects.push_back(&object);
    if (_engine)
        _engine->routines().StopAllOn(object);
    // By index: an OnDisable may add a component to this very object.
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        if (!c.IsDestroyed())
            MarkDestroyed(c);
        if (c._enabledCalled)
            CallOnDisable(c);
    }
    std::vector<Transform*> children = object._transform->Children();
    for (Transform* child : children)
        MarkDestroyed(child->gameObject(), marked);
}

void Scene::Destroy(Component* component) {
    if (!component || component->IsDestroyed())
        return;
    if (component == &component->gameObject().transform()) {
        Destroy(&component->gameObject());
        return;
    }
    MarkDestroyed(*component);
    component->gameObject()._hasRemovedComponents = true;
    if (_engine)
        _engine->routines().StopAll(*component);
    if (component->_enabledCalled)
        CallOnDisable(*component);
    component->ReleaseHandles();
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

void Scene::RunStarts() {
    if (_templateStore)
        return;
    // Components woken by a Start start in this same pass.
    bool started = false;
    for (size_t i = 0; i < _pendingStart.size(); ++i) {
        Component* c = _pendingStart[i];
        if (c->_stage != Stage::Awoken || !c->_enabled || !c->gameObject()._activeInHierarchy)
            continue;
        StartOne(*c);
        started = true;
    }
    if (started)
        std::erase_if(_pendingStart, [](const Component* c) {
            return c->_stage != Stage::Created && c->_stage != Stage::Awoken;
        });
}

void Scene::RunPhase(std::vector<Component*>& list, void (Component::*callback)(),
                     const char* name) {
    // Components added during the pass wait for the next frame.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c->_stage != Stage::Started || !c->_enabled || !c->gameObject()._activeInHierarchy)
            continue;
        Guarded(*c, name, [&] { (c->*callback)(); });
    }
}

void Scene::RunFixedUpdate() {
    RunPhase(_fixedUpdates, &Component::FixedUpdate, "FixedUpdate");
}

void Scene::RunUpdate() {
    RunPhase(_updates, &Component::Update, "Update");
}

void Scene::RunLateUpdate() {
    RunPhase(_lateUpdates, &Component::LateUpdate, "LateUpdate");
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
    if (!_pendingDestroy.empty())
        DeleteDestroyed();
}

void Scene::DeleteDestroyed() {
    // OnDestroy first, in creation order, while every object still exists. What those destroy
    // joins the end of the list and goes in this same pass.
    auto bySequence = [](const Component* a, const Component* b) {
        return a->_sequence < b->_sequence;
    };
    if (!std::is_sorted(_pendingDestroy.begin(), _pendingDestroy.end(), bySequence))
        std::sort(_pendingDestroy.begin(), _pendingDestroy.end(), bySequence);
    for (size_t i = 0; i < _pendingDestroy.size(); ++i)
        CallOnDestroy(*_pendingDestroy[i]);
    std::vector<Component*> dying = std::move(_pendingDestroy);
    std::vector<GameObject*> dyingObjects = std::move(_pendingDestroyObjects);
    _pendingDestroy.clear();
    _pendingDestroyObjects.clear();

    unsigned callbacks = 0;
    // Each list but the awake one (which objects switched on join late) is in creation order,
    // so only what follows the oldest of the dying is looked at (what an OnDestroy destroyed
    // joined the list unsorted).
    uint64_t first = UINT64_MAX;
    std::vector<bool> touched(_typeLists.size());
    for (Component* c : dying) {
        callbacks |= c->Callbacks();
        first = std::min(first, c->_sequence);
        const auto& member = c->_typeEntry->member;
        for (size_t i = 0; i < member.size() && i < touched.size(); ++i)
            if (member[i] == 1)
                touched[i] = true;
    }
    auto dead = [](const Component* c) { return c->IsDestroyed(); };
    auto sequence = [](const Component* c) { return c->_sequence; };
    EraseDeadFrom(_components, first, sequence, dead);
    if (callbacks & kFixedUpdate)
        EraseDeadFrom(_fixedUpdates, first, sequence, dead);
    if (callbacks & kUpdate)
        EraseDeadFrom(_updates, first, sequence, dead);
    if (callbacks & kLateUpdate)
        EraseDeadFrom(_lateUpdates, first, sequence, dead);
    if (callbacks)
        EraseDeadFrom(_pendingStart, first, sequence, dead);
    std::erase_if(_pendingAwake, dead);
    for (size_t i = 0; i < touched.size(); ++i)
        if (touched[i])
            EraseDeadFrom(_typeLists[i]->members, first, sequence, dead);

    for (GameObject* o : dyingObjects) {
        Transform* parent = o->_transform->Parent();
        if (parent && !parent->gameObject()._destroyed)
            o->_transform->DetachFromParent();
        // A live child put under a dying object after it was destroyed becomes a root.
        for (Transform* child : o->_transform->_children)
            if (!child->gameObject()._destroyed)
                child->SetParentLink(nullptr);
    }
    std::vector<GameObject*> trimmed;
    for (Component* c : dying)
        if (GameObject& o = c->gameObject(); !o._destroyed && o._hasRemovedComponents) {
            o._hasRemovedComponents = false;
            trimmed.push_back(&o);
        }
    for (GameObject* o : trimmed) {
        o->_hasRemovedComponents = true;
        o->DeleteRemovedComponents();
    }
    if (!dyingObjects.empty()) {
        // An object's transform is its first component: objects are in the order of theirs.
        uint64_t firstObject = dyingObjects.front()->_transform->_sequence;
        for (const GameObject* o : dyingObjects)
            firstObject = std::min(firstObject, o->_transform->_sequence);
        EraseDeadFrom(
            _objects, firstObject,
            [](const std::unique_ptr<GameObject>& o) { return o->_transform->_sequence; },
            [](const std::unique_ptr<GameObject>& o) { return o->_destroyed; });
    }
}

void Scene::Clear() {
    // As destroying every object at once: all switch off, then all get OnDestroy, each pass in
    // creation order; handles read empty in between, as after Destroy. What the callbacks add
    // goes in another round, so nothing is left half torn down.
    for (size_t done = 0; done < _components.size();) {
        const size_t end = _components.size();
        for (auto& o : _objects)
            o->_destroyed = true;
        for (size_t i = done; i < end; ++i)
            if (Component& c = *_components[i]; !c.IsDestroyed())
                c._stage = c.Awoken() ? Stage::Destroyed : Stage::Finished;
        for (size_t i = done; i < end; ++i)
            if (_components[i]->_enabledCalled)
                CallOnDisable(*_components[i]);
        for (auto& o : _objects)
            o->ReleaseHandles();
        for (size_t i = done; i < end; ++i)
            _components[i]->ReleaseHandles();
        for (size_t i = done; i < end; ++i)
            CallOnDestroy(*_components[i]);
        done = end;
    }
    _components.clear();
    _fixedUpdates.clear();
    _updates.clear();
    _lateUpdates.clear();
    _pendingStart.clear();
    _pendingAwake.clear();
    _pendingDestroy.clear();
    _pendingDestroyObjects.clear();
    for (auto& list : _typeLists)
        list->members.clear();
    _delayed.clear();
    for (auto& o : _objects)
        o->ReleaseHandles();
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

// --- lists by type ----------------------------------------------------------------------------

TypeEntry& Scene::EntryFor(const Component& c) const {
    // Objects are mostly made of runs of the same types (a transform first): remember the last.
    const std::type_info& type = typeid(c);
    if (_lastType && *_lastType == type)
        return *_lastEntry;
    auto& entry = _typeEntries[std::type_index(type)];
    if (!entry)
        entry = std::make_unique<TypeEntry>();
    _lastType = &type;
    _lastEntry = entry.get();
    return *entry;
}

void Scene::JoinTypeLists(Component& c) const {
    if (!c._typeEntry)
        c._typeEntry = &EntryFor(c);
    auto& member = c._typeEntry->member;
    member.resize(_typeLists.size(), -1);
    for (size_t i = 0; i < _typeLists.size(); ++i) {
        if (member[i] < 0)
            member[i] = _typeLists[i]->accepts(&c) ? 1 : 0;
        if (member[i] == 1)
            _typeLists[i]->members.push_back(&c);
    }
}

const std::vector<Component*>& Scene::TypeList(std::type_index type, Accepts accepts) const {
    if (auto it = _typeListByType.find(type); it != _typeListByType.end())
        return it->second->members;
    // First time this type is asked for: one walk over the scene, then kept up to date.
    const size_t index = _typeLists.size();
    auto list = std::make_unique<TypeBucket>(TypeBucket{type, accepts, {}});
    for (Component* c : _components) {
        auto& member = c->_typeEntry->member;
        member.resize(index + 1, -1);
        if (member[index] < 0)
            member[index] = accepts(c) ? 1 : 0;
        if (member[index] == 1)
            list->members.push_back(c);
    }
    TypeBucket* raw = list.get();
    _typeLists.push_back(std::move(list));
    _typeListByType.emplace(type, raw);
    return raw->members;
}

}  // namespace engine
