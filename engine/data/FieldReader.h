#pragma once
// Reads one described field from its JSON value into a component's member, checking the JSON
// type against the field's kind and resolving references against the file being loaded.
//
//   bool, int, float, string     true, 3, 0.5, "text"
//   vec3 / rgba                  [x, y, z] / [r, g, b] or [r, g, b, a]
//   curve                        [[time, value], [time, value, inTangent, outTangent], ...]
//   object reference             {"ref": "id"} or null
//   component reference          {"ref": "id", "component": "Type"} or null; without
//                                "component", the first component of the object the field
//                                accepts (for a transform field, the object's transform)
//   template                     {"template": "templates/nail.json"} or null
//   sound clip                   {"sound": "sounds/hit_1.wav"} or null
//   action list                  [{"target": "id", "component": "Type", "operation": "Op"}]
//   list of any of these         [value, value, ...]
#include <string>

#include "engine/data/SceneJson.h"

#include "engine/core/Fields.h"
#include "engine/data/LoadErrors.h"

namespace engine {
class GameObject;
}

namespace engine::data {

// What reading references needs from the file being built.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    // The object of this file with that id, or null.
    virtual GameObject* Object(const std::string& id) const = 0;
    // The root of the template at `path` (loaded on first use), or null after reporting why.
    virtual GameObject* Template(const std::string& path, const std::string& jsonPath) = 0;
    // Whether `path` names a regular file inside the assets folder small enough for a sound
    // clip; if not, `why` says what was expected instead.
    virtual bool CheckSoundFile(const std::string& path, std::string& why) const = 0;
};

class FieldReader {
public:
    FieldReader(ReadContext& context, LoadErrors& errors) : _context(context), _errors(errors) {}

    void Read(const FieldInfo& info, const SceneJson& value, void* member, const std::string& path);
    // Reads a list of min to max numbers into out (which has room for max).
    bool ReadNumbers(const SceneJson& value, float* out, size_t min, size_t max,
                     const std::string& path, const char* expected);
    // Checks that `value` is an object holding only `keys`.
    bool CheckKeys(const SceneJson& value, std::initializer_list<const char*> keys,
                   const std::string& path, const char* expected);
    void WrongType(const SceneJson& value, const std::string& path, const char* expected);

    // One value of each kind (the parse operations of FieldKinds.cpp): a value of the wrong
    // type is reported and leaves the member as it was, unless said otherwise.
    void ReadBool(const SceneJson& value, bool& out, const std::string& path);
    void ReadString(const SceneJson& value, std::string& out, const std::string& path);
    bool ReadFloat(const SceneJson& value, float& out, const std::string& path);
    void ReadInt(const SceneJson& value, int& out, const std::string& path);
    void ReadVec3(const SceneJson& value, Vec3& out, const std::string& path);
    void ReadRgba(const SceneJson& value, Rgba& out, const std::string& path);
    void ReadCurve(const SceneJson& value, Curve& out, const std::string& path);
    // References, templates, sounds and actions are emptied first: a wrong value leaves none.
    void ReadObjectRef(const SceneJson& value, HandleBase& out, const std::string& path);
    void ReadComponentRef(const FieldInfo& info, const SceneJson& value, HandleBase& out,
                          const std::string& path);
    void ReadTemplate(const SceneJson& value, TemplateRef& out, const std::string& path);
    void ReadSound(const SceneJson& value, SoundClip& out, const std::string& path);
    void ReadActions(const SceneJson& value, ActionList& out, const std::string& path);
    void ReadActions(const SceneJson& value, BoolActionList& out, const std::string& path);

private:
    GameObject* ReadTarget(const SceneJson& value, const std::string& path);
    template <class... Args>
    void ReadCalls(const SceneJson& value, std::vector<ActionCallOf<Args...>>& out,
                   const std::string& path);
    // Checks the call's names and binds it to the component and operation they name.
    template <class... Args>
    bool ReadCall(const SceneJson& value, ActionCallOf<Args...>& out, const std::string& path);
    ReadContext& _context;
    LoadErrors& _errors;
};

// "a string" for a JSON string value, and so on: for messages.
std::string JsonTypeName(const SceneJson& value);

}  // namespace engine::data
