/*
 * Keeps a list of edited component fields, at most one entry for a component and field, each with
 * its first and its present value. Set reads the field, writes it through the data layer's checks
 * and then updates the list; Revert writes the first value back and drops the entry. Entries hold
 * handles rather than pointers, so an edit may outlive its component, and Live leaves such entries
 * out.
 */
#include "engine/tools/FieldEdits.h"

#include <algorithm>

#include "engine/data/FieldRecords.h"

namespace engine::tools {

std::vector<FieldEdit>::iterator FieldEdits::FindEdit(const Component& c,
                                                      const std::string& field) {
    return std::find_if(_edits.begin(), _edits.end(), [&](const FieldEdit& e) {
        return e.component.Get() == &c && e.field == field;
    });
}

bool FieldEdits::Set(Component& c, const std::string& field, const nlohmann::json& value,
                     std::vector<std::string>& errors) {
    nlohmann::json before;
    try {
        // Read before the write, since the old value is lost afterwards. A field that cannot be
        // read throws here, and that becomes an error with nothing written.
        before = data::GetFieldValue(c, field);
    } catch (const std::invalid_argument& e) {
        errors.push_back(e.what());
        return false;
    }
    if (!data::SetFieldValue(c, field, value, errors))
        return false;
    // The value as the component holds it (a float field keeps a float's precision).
    const nlohmann::json now = data::GetFieldValue(c, field);
    auto edit = FindEdit(c, field);
    // Only the first edit stores `before`. With a field at 1 set to 2 and then to 3, the entry
    // keeps original 1 and value 3; setting it to 1 again erases the entry.
    if (edit == _edits.end())
        edit = _edits.insert(_edits.end(), FieldEdit{Handle<Component>(&c), field, before, now});
    edit->value = now;
    if (edit->value == edit->original)
        _edits.erase(edit);
    return true;
}

bool FieldEdits::Revert(Component& c, const std::string& field) {
    auto edit = FindEdit(c, field);
    if (edit == _edits.end())
        return false;
    std::vector<std::string> ignored;
    data::SetFieldValue(c, field, edit->original, ignored);
    _edits.erase(edit);
    return true;
}

bool FieldEdits::IsEdited(const Component& c, const std::string& field) const {
    return std::any_of(_edits.begin(), _edits.end(), [&](const FieldEdit& e) {
        return e.component.Get() == &c && e.field == field;
    });
}

std::vector<FieldEdit> FieldEdits::Live() const {
    std::vector<FieldEdit> live;
    for (const FieldEdit& e : _edits)
        if (e.component)
            live.push_back(e);
    return live;
}

}  // namespace engine::tools
