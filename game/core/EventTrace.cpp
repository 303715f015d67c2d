#include "game/core/EventTrace.h"

#include <cmath>
#include <cstdio>

namespace game {

std::string TraceJsonString(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(ch) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", ch);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    return out + "\"";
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
