/*
 * Turns a parsed document into scene objects in passes over two lists, one entry per accepted
 * object and one part per accepted component. Build makes the objects first, settles parents,
 * cycles and depth on entry indices alone, then links and places the objects, adds their
 * components and reads field values last. ValidateComponents is a separate step that works on the
 * parts Build left. A bad value is reported to the shared error list and skipped, so the later
 * passes still run on what remains. Entries and parts point into the document, which must stay
 * alive and unchanged while the builder is in use.
 */
#include "engine/data/SceneBuilder.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "engine/core/Engine.h"
#include "engine/core/FieldAccess.h"
#include "engine/core/FileRead.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/data/FieldRecords.h"
#include "engine/data/LoadLimits.h"
#include "engine/data/TemplateLibrary.h"

namespace engine::data {

using json = SceneJson;

namespace {
const char* kObjectShape =
    "an object {\"id\", \"name\", \"tag\", \"layer\", \"active\", \"parent\", \"transform\" or "
    "\"rect\", \"components\"}";

// Names joined by commas for the unknown-field message, or "none" for a component that describes
// no fields.
std::string FieldNames(const std::vector<FieldSlot>& fields) {
    std::string names;
    for (auto& f : fields)
        names += (names.empty() ? "" : ", ") + std::string(f.info.name);
    return names.empty() ? "none" : names;
}
}  // namespace

// The reader receives this builder as its context while _entries, _parts and _ids, declared after
// it, are not yet constructed, so its constructor must not call back into the builder.
SceneBuilder::SceneBuilder(Scene& into, LoadErrors& errors, const TemplateLibrary& library,
                           TemplateLoader templates)
    : _into(into),
      _errors(errors),
      _library(library),
      _templates(std::move(templates)),
      _reader(*this, errors) {}

// Answers null for an id that no entry holds. Fields are read once all entries exist, so a
// reference may name an object that comes later in the file.
GameObject* SceneBuilder::Object(const std::string& id) const {
    int entry = _ids.Find(id);
    return entry < 0 ? nullptr : _entries[static_cast<size_t>(entry)].object;
}

GameObject* SceneBuilder::Template(const std::string& path, const std::string& jsonPath) {
    return _templates(path, jsonPath, _errors);
}

// The reason for a refusal goes to `why` and nothing is added to _errors here, which leaves the
// caller to report it at the path of the field being read.
bool SceneBuilder::CheckSoundFile(const std::string& path, std::string& why) const {
    std::string file;
    if (!_library.ResolveInside(path, file, why))
        return false;
    // Not followed: the resolved path has no links left, unless one was put there since.
    switch (CheckRegularFile(file, kMaxSoundFileBytes).status) {
        // Each status needs a case of its own: one without a case would leave the switch and reach
        // the final return true.
        case FileRead::Status::Read:
            break;
        case FileRead::Status::Missing:
        case FileRead::Status::Unreadable:
            why = "expected a sound file under the assets folder, '" + path + "' does not exist";
            return false;
        case FileRead::Status::Folder:
        case FileRead::Status::NotRegular:
            why = "expected a sound file under the assets folder, '" + path +
                  "' is not a regular file";
            return false;
        case FileRead::Status::TooLarge:
            why = "expected a sound file of at most " + std::to_string(kMaxSoundFileBytes) +
                  " bytes, '" + path + "' is larger";
            return false;
    }
    return true;
}

void SceneBuilder::Build(const json& document) {
    if (!_reader.CheckKeys(document, {"objects"}, "", "a scene file {\"objects\": [...]}"))
        return;
    if (!document.contains("objects") || !document["objects"].is_array()) {
        _errors.Add("/objects", "expected the list of objects");
        return;
    }
    const json& objects = document["objects"];
    _entries.reserve(objects.size());
    _ids.Reserve(objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
        CreateObject(objects[i], Child("/objects", i));
    // The hierarchy is checked whole before any of it is linked, so linking it and placing the
    // objects, parents first, is linear however deep it goes.
    for (Entry& e : _entries)
        FindParent(e);
    BreakCycles();
    LimitDepth();
    std::vector<size_t> order = ParentsFirst();
    Attach(order);
    ApplyPlacements(order);
    // Components join only after linking and placing, so an object already has its parent and
    // position when it receives them.
    for (const Entry& e : _entries)
        AddComponents(e);
    // Fields last: references may point at any component of the file.
    for (const Part& p : _parts)
        ReadFields(p);
}

void SceneBuilder::CreateObject(const json& j, const std::string& path) {
    if (!_reader.CheckKeys(
            j,
            {"id", "name", "tag", "layer", "active", "parent", "transform", "rect", "components"},
            path, kObjectShape))
        return;
    // An absent key gives the fallback silently. A value of the wrong type is reported and then
    // also gives the fallback, so the object is still made.
    auto text = [&](const char* key, std::string fallback) {
        if (!j.contains(key))
            return fallback;
        if (j[key].is_string())
            return j[key].get<std::string>();
        _reader.WrongType(j[key], Child(path, key), "a string");
        return fallback;
    };
    // An unnamed object takes its id as its name, and "GameObject" when it has no id either.
    std::string id = text("id", "");
    GameObject* o = _into.CreateObject(text("name", id.empty() ? "GameObject" : id), nullptr,
                                       j.contains("rect"));
    o->tag = text("tag", "");
    if (j.contains("layer")) {
        const json& layer = j["layer"];
        // Reading as 64 bits before comparing keeps large numbers from wrapping into range:
        // 4294967297 would turn into 1 as a 32-bit int, but is refused here. A fraction such as
        // 2.0 is not an integer to the parser and is refused too.
        if (layer.is_number_integer() && layer.get<int64_t>() >= 0 && layer.get<int64_t>() < 32)
            o->layer = layer.get<int>();
        else
            _errors.Add(Child(path, "layer"), "expected a layer number from 0 to 31");
    }
    if (j.contains("active")) {
        if (j["active"].is_boolean())
            o->SetActive(j["active"].get<bool>());  // before components, so none wakes early
        else
            _reader.WrongType(j["active"], Child(path, "active"), "true or false");
    }
    if (j.contains("id")) {
        // The index views the document's own text, which outlives this builder's use of it.
        if (id.empty())
            _errors.Add(Child(path, "id"), "expected a non-empty id");
        else if (!_ids.Insert(j["id"].get_ref<const std::string&>(),
                              static_cast<int>(_entries.size())))
            _errors.Add(Child(path, "id"), "expected an id unique in this file, '" + id +
                                               "' is used by an earlier object");
    }
    // The id was registered above under the index this entry gets now, so no other entry may be
    // added between the two steps. An object that CheckKeys turned away has no entry, which is why
    // entry indices can differ from positions in the file's list.
    _entries.push_back({&j, path, o});
    // Files mostly name a parent before its children, and close to them: finding those now,
    // while the parent's id is fresh in the cache, leaves FindParent the forward references
    // and the problems.
    if (auto p = j.find("parent"); p != j.end() && p->is_string())
        _entries.back().parent = _ids.Find(p->get_ref<const std::string&>());
}

// Second look for a parent, now that all ids are known. Each failure leaves parent at -1, and the
// object is then built as a root.
void SceneBuilder::FindParent(Entry& e) {
    if (e.parent >= 0 || !e.json->contains("parent"))
        return;
    const json& p = (*e.json)["parent"];
    std::string path = Child(e.path, "parent");
    if (!p.is_string()) {
        _reader.WrongType(p, path, "the id of an object of this file");
        return;
    }
    const std::string& id = p.get_ref<const std::string&>();
    int parent = _ids.Find(id);
    if (parent < 0) {
        _errors.Add(path,
                    "expected the id of an object of this file, no object has id '" + id + "'");
        return;
    }
    e.parent = parent;
}

// Follows parent links from each entry, marking what it passes. Each entry is walked once, because
// a walk stops at anything an earlier one finished. With parents 0 to 1, 1 to 2 and 2 to 1, the
// walk from 0 collects 0, 1, 2 and meets 1 again. The cycle is 1, 2, and entry 2 loses its parent.
// An object that names itself is a cycle of one and is handled the same way.
void SceneBuilder::BreakCycles() {
    // Each object has one parent, so each group of linked objects holds at most one cycle; the
    // link reported is the one of the cycle's last object in the file.
    enum : char { kNew, kOnPath, kDone };
    std::vector<char> state(_entries.size(), kNew);
    std::vector<int> path;
    for (size_t start = 0; start < _entries.size(); ++start) {
        path.clear();
        int i = static_cast<int>(start);
        for (; i >= 0 && state[i] == kNew; i = _entries[i].parent) {
            state[i] = kOnPath;
            path.push_back(i);
        }
        // Earlier walks left their entries as kDone, so kOnPath can only mean that this walk has
        // come back to itself.
        if (i >= 0 && state[i] == kOnPath) {
            // The path may begin with entries that merely lead into the cycle. Searching from the
            // entry met twice leaves them out, so they keep their parents.
            auto from = std::find(path.begin(), path.end(), i);
            Entry& last = _entries[*std::max_element(from, path.end())];
            _errors.Add(Child(last.path, "parent"),
                        "expected a parent outside this object's own children, '" +
                            (*last.json)["parent"].get<std::string>() + "' makes a cycle");
            last.parent = -1;
        }
        for (int j : path)
            state[j] = kDone;
    }
}

// Gives each entry its count of parents, walking up to the nearest entry with a known depth and
// then numbering back down. BreakCycles must have run: nothing is marked known on the way up, so a
// cycle would never end the climb.
void SceneBuilder::LimitDepth() {
    std::vector<char> known(_entries.size(), 0);
    std::vector<int> path;
    for (size_t start = 0; start < _entries.size(); ++start) {
        path.clear();
        int i = static_cast<int>(start);
        for (; i >= 0 && !known[i]; i = _entries[i].parent)
            path.push_back(i);
        // Starting from -1 above a root makes the root's own depth 0 after the increment below.
        int depth = i >= 0 ? _entries[i].depth : -1;
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            Entry& e = _entries[*it];
            known[*it] = 1;
            e.depth = ++depth;
            if (depth <= kMaxObjectDepth)
                continue;
            // Cut here, so the rest of a long chain reports once per limit's worth of objects.
            _errors.Add(Child(e.path, "parent"), "expected at most " +
                                                     std::to_string(kMaxObjectDepth) +
                                                     " parents above an object, this one has more");
            // The object becomes a root and counting restarts under it. In a single chain, depths
            // 0 to 1000 pass, the 1002nd object would get 1001 and is cut to 0, and the next one
            // gets 1.
            e.parent = -1;
            e.depth = depth = 0;
        }
    }
}

std::vector<size_t> SceneBuilder::ParentsFirst() const {
    // Files mostly list each parent before its children; then the file's own order will do,
    // and walking objects in the order they were made keeps the walk in step with memory.
    std::vector<size_t> order(_entries.size());
    // A root's -1 is below every index, so roots pass this test wherever they stand. One parent
    // listed after its child is enough to need the sort below.
    bool fileOrder = true;
    for (size_t i = 0; i < _entries.size() && fileOrder; ++i)
        fileOrder = _entries[i].parent < static_cast<int>(i);
    if (fileOrder) {
        std::iota(order.begin(), order.end(), size_t{0});
        return order;
    }
    // Counting sort by depth. Counts are stored one place up, so after the running sum start[d] is
    // the first slot for depth d. The two extra places cover depth kMaxObjectDepth plus that
    // shift, which relies on LimitDepth having run.
    std::vector<size_t> start(kMaxObjectDepth + 2, 0);
    for (const Entry& e : _entries)
        ++start[e.depth + 1];
    for (size_t d = 1; d < start.size(); ++d)
        start[d] += start[d - 1];
    // Going through entries in file order keeps each depth in file order. Depths 1, 0, 1 give
    // start 0, 1, 3 and the order 1, 0, 2.
    for (size_t i = 0; i < _entries.size(); ++i)
        order[start[_entries[i].depth]++] = i;
    return order;
}

void SceneBuilder::Attach(const std::vector<size_t>& order) {
    // Parents first: each object joins its parent while it has no children of its own yet.
    for (size_t i : order) {
        const Entry& e = _entries[i];
        if (e.parent >= 0)
            e.object->transform().SetParent(&_entries[e.parent].object->transform(), false);
    }
}

void SceneBuilder::ApplyPlacements(const std::vector<size_t>& order) {
    // Parents first: an anchored position depends on the parent's rectangle, which is kept per
    // entry so that no element looks up its chain again.
    std::vector<Rect> rects(_entries.size());
    // Transform and rect are set together per object, so a parent's rectangle is final before any
    // child reads it.
    for (size_t i : order) {
        ApplyTransform(_entries[i]);
        ApplyRect(_entries[i], rects);
    }
}

// Sets only the parts the file gives. A part that is missing or refused leaves the transform's
// current value, and the other parts are still read.
void SceneBuilder::ApplyTransform(const Entry& e) {
    if (!e.json->contains("transform"))
        return;
    const json& t = (*e.json)["transform"];
    std::string path = Child(e.path, "transform");
    const char* shape = "a transform {\"position\", \"rotation\", \"scale\"}";
    if (!_reader.CheckKeys(t, {"position", "rotation", "scale"}, path, shape))
        return;
    Transform& tr = e.object->transform();
    float v[3];
    if (t.contains("position")) {
        if (e.json->contains("rect"))
            _errors.Add(Child(path, "position"),
                        "expected no position here: a rect object is placed by rect.position");
        else if (ReadBounded(t["position"], v, 3, Child(path, "position"), "[x, y, z]",
                             -kMaxPlacement, kMaxPlacement))
            tr.SetLocalPosition({v[0], v[1], v[2]});
    }
    if (t.contains("rotation") &&
        ReadBounded(t["rotation"], v, 3, Child(path, "rotation"),
                    "Euler angles in degrees [x, y, z]", -kMaxDegrees, kMaxDegrees))
        tr.SetLocalEulerAngles({v[0], v[1], v[2]});
    if (t.contains("scale") &&
        ReadBounded(t["scale"], v, 3, Child(path, "scale"), "[x, y, z]", -kMaxScale, kMaxScale))
        tr.SetLocalScale({v[0], v[1], v[2]});
}

// `n` numbers, each from lo to hi; every one out of range is reported at its own path.
bool SceneBuilder::ReadBounded(const json& value, float* out, size_t n, const std::string& path,
                               const char* expected, float lo, float hi) {
    // After a false result `out` may hold values out of range, so callers use it only on true.
    if (!_reader.ReadNumbers(value, out, n, n, path, expected))
        return false;
    bool ok = true;
    for (size_t i = 0; i < n; ++i) {
        // Written as "inside the range" so that a NaN, which fails both comparisons, is reported
        // as well.
        if (out[i] >= lo && out[i] <= hi)
            continue;
        // The fixed text takes 33 characters and a float printed with %g at most 12, so the
        // message fits with room to spare.
        char range[96];
        std::snprintf(range, sizeof range, "expected a number from %g to %g, got %g",
                      static_cast<double>(lo), static_cast<double>(hi),
                      static_cast<double>(out[i]));
        _errors.Add(Child(path, i), range);
        ok = false;
    }
    return ok;
}

// Works only on entries stored in _entries, since the entry's own index comes from its address.
// Children read rects at that index, so the slot must be filled on each way out once the object is
// known to have a rect.
void SceneBuilder::ApplyRect(const Entry& e, std::vector<Rect>& rects) {
    auto* rt = dynamic_cast<RectTransform*>(&e.object->transform());
    if (!rt)
        return;
    // A root, or a child of a plain transform, is laid out against the whole screen. The slot of a
    // plain parent is never filled and must not be read.
    bool rectParent =
        e.parent >= 0 && dynamic_cast<RectTransform*>(&_entries[e.parent].object->transform());
    Rect parentRect = rectParent ? rects[e.parent] : Rect{0, 0, Screen::Width(), Screen::Height()};
    size_t self = static_cast<size_t>(&e - _entries.data());
    // Stored before the file's values are read, so that children still get a usable rectangle if
    // CheckKeys refuses this one.
    rects[self] = rt->LocalRectWithin(parentRect);
    // The key is looked up without a check, relying on CreateObject having asked for a rect only
    // when the file has "rect".
    const json& r = (*e.json)["rect"];
    std::string path = Child(e.path, "rect");
    const char* shape = "a rect {\"anchorMin\", \"anchorMax\", \"pivot\", \"size\", \"position\"}";
    if (!_reader.CheckKeys(r, {"anchorMin", "anchorMax", "pivot", "size", "position"}, path, shape))
        return;
    auto read = [&](const char* key, Vec2& out, float lo, float hi) {
        float v[2];
        if (r.contains(key) && ReadBounded(r[key], v, 2, Child(path, key), "[x, y]", lo, hi))
            out = {v[0], v[1]};
    };
    // For example, an anchorMin of [0.5, 2] is reported at .../rect/anchorMin/1 and leaves the
    // whole pair as it was.
    read("anchorMin", rt->anchorMin, kMinAnchor, kMaxAnchor);
    read("anchorMax", rt->anchorMax, kMinAnchor, kMaxAnchor);
    read("pivot", rt->pivot, -kMaxPivot, kMaxPivot);
    read("size", rt->sizeDelta, -kMaxPlacement, kMaxPlacement);
    Vec2 anchored;
    read("position", anchored, -kMaxPlacement, kMaxPlacement);
    // Comes after anchors, pivot and size, so the position is applied to the final layout. It runs
    // even when the file gives no position. The stored rectangle is then worked out again, because
    // the earlier one predates these values.
    rt->SetAnchoredPositionWithin(anchored, parentRect);
    rects[self] = rt->LocalRectWithin(parentRect);
}

void SceneBuilder::AddComponents(const Entry& e) {
    if (!e.json->contains("components"))
        return;
    const json& list = (*e.json)["components"];
    std::string path = Child(e.path, "components");
    if (!list.is_array()) {
        _reader.WrongType(list, path, "a list of components");
        return;
    }
    // A component that is refused does not stop the rest of the list from being added.
    for (size_t i = 0; i < list.size(); ++i)
        AddComponent(*e.object, list[i], Child(path, i));
}

void SceneBuilder::AddComponent(GameObject& object, const json& j, const std::string& path) {
    const char* shape = "a component {\"type\", \"enabled\", \"fields\"}";
    if (!_reader.CheckKeys(j, {"type", "enabled", "fields"}, path, shape))
        return;
    if (!j.contains("type") || !j["type"].is_string()) {
        _errors.Add(Child(path, "type"), "expected the component's type name");
        return;
    }
    std::string type = j["type"].get<std::string>();
    // Every object already has its transform, so naming one here is refused before the type
    // registry is asked.
    if (type == Transform::StaticTypeName() || type == RectTransform::StaticTypeName()) {
        _errors.Add(Child(path, "type"),
                    "expected a component other than the transform, which \"transform\" and "
                    "\"rect\" set");
        return;
    }
    std::unique_ptr<Component> c = _into.GetEngine()->Types().Create(type);
    if (!c) {
        _errors.Add(Child(path, "type"),
                    "expected a registered component type, '" + type + "' is unknown");
        return;
    }
    // Set before the object takes the component, so a disabled one is never attached as enabled. A
    // value of the wrong type is reported and the component is still added.
    if (j.contains("enabled")) {
        if (j["enabled"].is_boolean())
            c->SetEnabled(j["enabled"].get<bool>());
        else
            _reader.WrongType(j["enabled"], Child(path, "enabled"), "true or false");
    }
    // Only components that were really added become parts, so ReadFields and ValidateComponents
    // need no null check. The JSON and path are kept for the later field pass.
    _parts.push_back({object.AddComponent(std::move(c)), &j, path});
}

// Runs over the file's fields, not the component's, so a field the file leaves out keeps the value
// the component was created with.
void SceneBuilder::ReadFields(const Part& part) {
    if (!part.json->contains("fields"))
        return;
    const json& fields = (*part.json)["fields"];
    std::string path = Child(part.path, "fields");
    if (!fields.is_object()) {
        _reader.WrongType(fields, path, "an object of field values");
        return;
    }
    auto slots = CollectFields(*part.component);
    for (auto& [name, value] : fields.items()) {
        const FieldSlot* slot = FindField(slots, name);
        if (!slot) {
            _errors.Add(Child(path, name), std::string("expected a field of ") +
                                               part.component->TypeName() + " (" +
                                               FieldNames(slots) + "), it has no '" + name + "'");
            // The other fields are still read, so several misspelt names are all reported in one
            // pass.
            continue;
        }
        // Read-only fields appear in dumps; reading them back would overwrite runtime state.
        if (!slot->info.readOnly)
            _reader.Read(slot->info, value, slot->member, Child(path, name));
    }
}

// Checks the values now held by the components, so it belongs after Build; before that there are
// no parts and it does nothing.
void SceneBuilder::ValidateComponents() {
    for (const Part& part : _parts) {
        // A fresh collector per part ties each problem to its own component. Problems noted before
        // an exception are still reported after it, and the next part is checked as usual.
        Validation check;
        try {
            CheckRanges(*part.component, check);
            part.component->Validate(check);
        } catch (const std::exception& e) {
            _errors.Add(part.path, std::string("Validate failed: ") + e.what());
        }
        for (auto& p : check.problems) {
            // A problem's field is a path below the fields ("_list/2" for an element), not a key
            // to escape: field names are plain identifiers.
            std::string path = p.field.empty() ? part.path : part.path + "/fields/" + p.field;
            _errors.Add(path, "expected " + p.expectation);
        }
    }
}

// Asks the live transforms, not the entries, so an object given a parent since Build is no longer
// listed.
std::vector<GameObject*> SceneBuilder::Roots() const {
    std::vector<GameObject*> roots;
    for (const Entry& e : _entries)
        if (!e.object->transform().Parent())
            roots.push_back(e.object);
    return roots;
}

// Includes children and objects that had errors, so a caller taking a failed build back reaches
// everything that was made.
std::vector<GameObject*> SceneBuilder::Objects() const {
    std::vector<GameObject*> objects;
    objects.reserve(_entries.size());
    for (const Entry& e : _entries)
        objects.push_back(e.object);
    return objects;
}

}  // namespace engine::data
