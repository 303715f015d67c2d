#pragma once
// The trace of a run: every game event raised and every log line, one JSON object per line.
// Off by default; a raise with no trace installed costs one branch.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class EventTrace {
public:
    virtual ~EventTrace() = default;
    // args are JSON values already (numbers, strings, booleans).
    virtual void OnEvent(const char* owner, const char* name,
                         const std::vector<std::string>& args) = 0;

    static EventTrace* Active() { return _active; }
    static void SetActive(EventTrace* trace) { _active = trace; }

private:
    static inline EventTrace* _active = nullptr;
};

// A string as a JSON string, quotes included; the one quoting the trace's lines use.
std::string TraceJsonString(const std::string& s);

// Arguments as JSON: numbers and booleans as they are, objects by their name.
inline std::string TraceArg(bool v) {
    return v ? "true" : "false";
}
std::string TraceArg(float v);
inline std::string TraceArg(int v) {
    return std::to_string(v);
}
inline std::string TraceArg(const std::string& s) {
    return TraceJsonString(s);
}
std::string TraceArg(const engine::GameObject* o);
std::string TraceArg(const engine::Component* c);
template <class T>
requires std::is_base_of_v<engine::Component, T> std::string TraceArg(T* c) {
    return TraceArg(static_cast<const engine::Component*>(c));
}

}  // namespace game
