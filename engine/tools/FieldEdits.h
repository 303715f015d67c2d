#pragma once
// The field edits made in the tuning panels: each edited field with the value it had before its
// first edit, so that it can be put back and so that "save" knows what to write. Values go
// through the field records' checks (SetFieldValue): one outside the field's range is refused
// and leaves the field as it was.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine::tools {

struct FieldEdit {
    Handle<Component> component;  // empty once the component is gone
    std::string field;
    nlohmann::json original;  // before the first edit
    nlohmann::json value;     // now
};

class FieldEdits {
public:
    // Sets the field; false, with the reasons in `errors` and the field unchanged, when the
    // value does not read or is out of the field's range. Setting a field back to its first
    // value drops its edit.
    bool Set(Component& c, const std::string& field, const nlohmann::json& value,
             std::vector<std::string>& errors);
    // Puts the field back to its value before the first edit; false when it was not edited.
    bool Revert(Component& c, const std::string& field);
    bool IsEdited(const Component& c, const std::string& field) const;

    // The edits of components still alive, in the order they were first made.
    std::vector<FieldEdit> Live() const;
    // After the edited values were saved: what they are now is what the file says.
    void Clear() { _edits.clear(); }
    bool Empty() const { return _edits.empty(); }

private:
    std::vector<FieldEdit>::iterator FindEdit(const Component& c, const std::string& field);
    std::vector<FieldEdit> _edits;
};

}  // namespace engine::tools
