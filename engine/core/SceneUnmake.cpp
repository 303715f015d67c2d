// Taking back what a failed load built. A load builds straight into its target with Awake held
// back, so on failure nothing of it has run yet and it can go without any callback, leaving
// every list of the scene as it was before the load.
#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

void Scene::Unmake(const std::vector<GameObject*>& objects) {
    if (objects.empty())
        return;
    std::vector<const GameObject*> sorted(objects.begin(), objects.end());
    std::sort(sorted.begin(), sorted.end());
    auto unmade = [&sorted](const GameObject* o) {
        return std::binary_search(sorted.begin(), sorted.end(), o);
    };
    auto ofUnmade = [&unmade](const Component* c) { return unmade(&c->gameObject()); };
    std::erase_if(_components, ofUnmade);
    std::erase_if(_fixedUpdates, ofUnmade);
    std::erase_if(_updates, ofUnmade);
    std::erase_if(_lateUpdates, ofUnmade);
    std::erase_if(_pendingStart, ofUnmade);
    std::erase_if(_pendingAwake, ofUnmade);
    for (auto& list : _typeLists)
        std::erase_if(list->members, ofUnmade);
    // Links only run between these objects, so cutting them all first lets each go on its own.
    for (GameObject* o : objects) {
        o->_transform->_children.clear();
        o->_transform->SetParentLink(nullptr);
    }
    std::erase_if(_objects,
                  [&unmade](const std::unique_ptr<GameObject>& o) { return unmade(o.get()); });
}

}  // namespace engine
