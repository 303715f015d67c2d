/*
 * Lists a component's fields by passing its Describe a visitor that records what is reported, and
 * copies values through the functions in FieldInfo. Slots hold pointers to the reported members,
 * not copies, so they are good only while those members live.
 */
#include "engine/core/FieldAccess.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
class Collector : public FieldVisitor {
public:
    explicit Collector(std::vector<FieldSlot>& out) : fields(out) {}
    std::vector<FieldSlot>& fields;
    void Visit(const FieldInfo& info, void* member) override { fields.push_back({info, member}); }
};
}  // namespace

std::vector<FieldSlot> CollectFields(Component& c) {
    std::vector<FieldSlot> fields;
    CollectFields(c, fields);
    return fields;
}

void CollectFields(Component& c, std::vector<FieldSlot>& out) {
    out.clear();
    Collector collector(out);
    c.Describe(collector);
}

// The result points into fields, so it lasts only until that vector changes.
const FieldSlot* FindField(const std::vector<FieldSlot>& fields, const std::string& name) {
    for (auto& f : fields)
        if (name == f.info.name)
            return &f;
    return nullptr;
}

void CopyFieldValue(const FieldInfo& info, const void* from, void* to, const CloneMap& map) {
    if (!info.list) {
        info.copy(from, to, map);
        return;
    }
    size_t n = info.list->size(from);
    // Sized first so that at(to, i) has an element to write; a target of five copied from three
    // ends with three.
    info.list->resize(to, n);
    for (size_t i = 0; i < n; ++i)
        info.copy(info.list->at(const_cast<void*>(from), i), info.list->at(to, i), map);
}

}  // namespace engine
