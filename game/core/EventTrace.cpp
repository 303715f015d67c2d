#include "game/core/EventTrace.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace game {

std::string TraceJsonString(const std::string& s) {
    // Bytes that are not UTF-8 become U+FFFD: a trace line stays valid JSON whatever a name or
    // a message holds.
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string TraceArg(float v) {
    if (!std::isfinite(v))
        return "null";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

std::string TraceArg(const engine::GameObject* o) {
    return o ? TraceJsonString(o->name) : std::string("null");
}

std::string TraceArg(const engine::Component* c) {
    return c ? TraceJsonString(c->gameObject().name) : std::string("null");
}

}  // namespace game
