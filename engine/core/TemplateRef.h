#pragma once
// A reference to a template (a prefab): a hierarchy of objects kept out of the running scene
// and cloned on demand. Scene files name templates by path; the loader fills in the root.
#include <string>

#include "engine/core/Handle.h"

namespace engine {

class GameObject;

struct TemplateRef {
    std::string path;
    Handle<GameObject> root;

    GameObject* Get() const;
    bool Empty() const { return root.Empty(); }
    bool operator==(const TemplateRef& o) const { return path == o.path && root == o.root; }
};

}  // namespace engine
