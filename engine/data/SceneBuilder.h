#pragma once
// Builds the objects of one parsed scene or template file into a scene, reporting every
// problem it meets. It builds whatever it can, so one pass finds all of a file's problems;
// callers build inside an AwakeBatch and take the objects back when that pass found anything
// wrong, before any of them woke (see SceneFiles.cpp).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/SceneJson.h"

#include "engine/core/RectTransform.h"
#include "engine/data/FieldReader.h"
#include "engine/data/IdIndex.h"
#include "engine/data/LoadErrors.h"

namespace engine {
class Component;
class GameObject;
class Scene;
}  // namespace engine

namespace engine::data {

class TemplateLibrary;

class SceneBuilder : public ReadContext {
public:
    // Finds or loads a template for a field at `jsonPath`; null after reporting why.
    using TemplateLoader = std::function<GameObject*(
        const std::string& path, const std::string& jsonPath, LoadErrors& errors)>;

    SceneBuilder(Scene& into, LoadErrors& errors, const TemplateLibrary& library,
                 TemplateLoader templates);

    void Build(const SceneJson& document);
    // Runs every component's own Validate; its problems count as errors of this file.
    void ValidateComponents();
    // Objects without a parent, in file order.
    std::vector<GameObject*> Roots() const;
    // Every object it made, in file order.
    std::vector<GameObject*> Objects() const;

    GameObject* Object(const std::string& id) const override;
    GameObject* Template(const std::string& path, const std::string& jsonPath) override;
    bool CheckSoundFile(const std::string& path, std::string& why) const override;

private:
    struct Entry {
        const SceneJson* json;
        std::string path;
        GameObject* object = nullptr;
        int parent = -1;  // index of the parent's entry
        int depth = 0;    // parents above it
    };
    struct Part {
        Component* component;
        const SceneJson* json;
        std::string path;
    };

    void CreateObject(const SceneJson& json, const std::string& path);
    void FindParent(Entry& entry);
    void BreakCycles();
    void LimitDepth();
    // Entry indices with parents before their children and siblings in file order: the file's
    // order when it has them so, else depth by depth, each depth in file order.
    std::vector<size_t> ParentsFirst() const;
    void Attach(const std::vector<size_t>& order);
    void ApplyPlacements(const std::vector<size_t>& order);
    void ApplyTransform(const Entry& entry);
    void ApplyRect(const Entry& entry, std::vector<Rect>& rects);
    void AddComponents(const Entry& entry);
    void AddComponent(GameObject& object, const SceneJson& json, const std::string& path);
    void ReadFields(const Part& part);

    Scene& _into;
    LoadErrors& _errors;
    const TemplateLibrary& _library;
    TemplateLoader _templates;
    bool ReadBounded(const SceneJson& value, float* out, size_t n, const std::string& path,
                     const char* expected, float lo, float hi);
    FieldReader _reader;
    std::vector<Entry> _entries;
    std::vector<Part> _parts;
    IdIndex _ids;  // entry index by id, viewing the ids in the document
};

}  // namespace engine::data
