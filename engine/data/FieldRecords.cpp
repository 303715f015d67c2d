/*
 * Reads, describes, checks and sets component fields through the slots CollectFields gives, each
 * pairing a field's record with the address of its member. Work on a single value is handed to its
 * kind's operations, so the code here deals with lists, ranges and names. Defaults come from a
 * component created for the purpose and are written as JSON the same way as a live component's
 * values. Setting a value stores it first, then checks it, and puts the old one back if either
 * step reported a problem.
 */
#include "engine/data/FieldRecords.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/data/FieldKinds.h"
#include "engine/data/FieldReader.h"
#include "engine/data/FieldWriter.h"

namespace engine::data {

using nlohmann::json;

namespace {

// Reading a value that names nothing needs no file to resolve names against.
class NoNames : public ReadContext {
public:
    GameObject* Object(const std::string&) const override { return nullptr; }
    GameObject* Template(const std::string&, const std::string&) override { return nullptr; }
    bool CheckSoundFile(const std::string&, std::string& why) const override {
        why = "expected no sound here";
        return false;
    }
};

const std::string* NameOf(const GameObject* o) {
    return o ? &o->name : nullptr;
}

// Finds the slot or throws, so callers can use the result untested. It is returned by reference,
// so the caller has to keep the list in a local variable while it uses the slot.
const FieldSlot& Slot(const std::vector<FieldSlot>& fields, Component& c, const std::string& name) {
    const FieldSlot* slot = FindField(fields, name);
    if (!slot)
        throw std::invalid_argument(std::string(c.TypeName()) + " has no field " + name);
    return *slot;
}

// Checks a list element by element, each under its own name: the third element of a field called
// speeds is reported as speeds/2. An empty list passes without a check.
void CheckOne(const FieldSlot& slot, Validation& check) {
    const FieldKindOps& kind = KindOps(slot.info.kind);
    if (!slot.info.list) {
        kind.check(slot.info, slot.member, slot.info.name, check);
        return;
    }
    size_t n = slot.info.list->size(slot.member);
    for (size_t i = 0; i < n; ++i)
        kind.check(slot.info, slot.info.list->at(slot.member, i),
                   std::string(slot.info.name) + "/" + std::to_string(i), check);
}

}  // namespace

std::vector<FieldRecord> FieldRecords(const ComponentType& type) {
    std::vector<FieldRecord> out;
    if (!type.create)
        return out;
    // The slots point into this component, so each default is turned into JSON while it is still
    // alive.
    std::unique_ptr<Component> fresh = type.create();
    for (const FieldSlot& slot : CollectFields(*fresh))
        out.push_back({slot.info, WriteField(slot.info, slot.member, &NameOf)});
    return out;
}

std::string DescribeField(const FieldInfo& info) {
    std::string text = KindOps(info.kind).describe();
    if (info.list)
        text = std::string("a list of ") + text;
    if (info.range.Limited())
        text += std::string(info.list ? ", each " : ", ") + RangeText(info.range, info.kind);
    return text;
}

json DescribeTypes(const ComponentRegistry& types) {
    json out = json::object();
    for (const auto& [name, type] : types.Types()) {
        json fields = json::object();
        for (const FieldRecord& r : FieldRecords(type)) {
            json field = {{"kind", KindOps(r.info.kind).name},
                          {"accepts", DescribeField(r.info)},
                          {"default", r.defaultValue}};
            if (r.info.list)
                field["list"] = true;
            if (r.info.readOnly)
                field["readOnly"] = true;
            if (r.info.ref)
                field["refersTo"] = r.info.ref->name;
            if (r.info.range.Limited()) {
                // A float field's bounds as the float it is compared with, written shortest
                // (0.05, not 0.0500000007).
                const bool isFloat = r.info.kind == FieldKind::Float;
                const FieldRange& range = r.info.range;
                field["min"] = isFloat ? ShortFloat(float(range.min)) : json(range.min);
                field["max"] = isFloat ? ShortFloat(float(range.max)) : json(range.max);
                field["minExcluded"] = r.info.range.minExcluded;
                field["unit"] = r.info.range.unit;
            }
            fields[r.info.name] = field;
        }
        // A type that cannot be created is left out altogether, while a concrete type without
        // fields still appears with an empty object.
        if (type.create)
            out[name] = fields;
    }
    return out;
}

void CheckRanges(Component& c, Validation& check) {
    for (const FieldSlot& slot : CollectFields(c))
        if (!slot.info.readOnly)
            CheckOne(slot, check);
}

// Validate runs even when a range check has reported something, so a component's own check can
// meet out-of-range values.
void CheckComponent(Component& c, Validation& check) {
    CheckRanges(c, check);
    c.Validate(check);
}

json GetFieldValue(Component& c, const std::string& name) {
    auto fields = CollectFields(c);
    const FieldSlot& slot = Slot(fields, c, name);
    return WriteField(slot.info, slot.member, &NameOf);
}

bool SetFieldValue(Component& c, const std::string& name, const json& value,
                   std::vector<std::string>& errors) {
    auto fields = CollectFields(c);
    const FieldSlot& slot = Slot(fields, c, name);
    LoadErrors problems(c.TypeName(), errors);
    const std::string path = Child("", name);
    // Refused before anything is written: NoNames resolves no reference, so a value that names
    // others could be neither read nor restored here.
    if (slot.info.readOnly || KindOps(slot.info.kind).namesOthers.value) {
        problems.Add(path, std::string("expected a field a tool may set, ") + name + " is " +
                               (slot.info.readOnly ? "read-only" : "set by scene files only"));
        return false;
    }
    const size_t before = problems.Count();
    // Read writes straight into the live member, so the old value has to be saved first.
    const json old = WriteField(slot.info, slot.member, &NameOf);
    NoNames names;
    FieldReader reader(names, problems);
    reader.Read(slot.info, SceneJson(value), slot.member, path);
    Validation check;
    // After a failed read the range check is skipped, as it could judge a value the caller never
    // gave.
    if (problems.Count() == before)
        CheckOne(slot, check);
    for (const auto& p : check.problems)
        problems.Add("/" + p.field, "expected " + p.expectation);
    if (problems.Count() == before)
        return true;
    // Back to the value it had: written by the same record, it reads back the same.
    std::vector<std::string> ignored;
    // Restoring reports into a list of its own, so the caller sees only the reasons for the
    // refusal.
    LoadErrors quiet(c.TypeName(), ignored);
    FieldReader restore(names, quiet);
    restore.Read(slot.info, SceneJson(old), slot.member, path);
    return false;
}

}  // namespace engine::data
