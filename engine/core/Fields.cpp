#include "engine/core/Fields.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

const char* FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::String:
            return "string";
        case FieldKind::Vec3:
            return "vec3";
        case FieldKind::Rgba:
            return "rgba";
        case FieldKind::Curve:
            return "curve";
        case FieldKind::Object:
            return "object reference";
        case FieldKind::Component:
            return "component reference";
        case FieldKind::Template:
            return "template";
        case FieldKind::Sound:
            return "sound clip";
        case FieldKind::Actions:
            return "action list";
        case FieldKind::BoolActions:
            return "bool action list";
    }
    return "?";
}

namespace {

// Shortest text that reads back as the same float, so a message quotes the file's own number.
std::string Number(float v) {
    char buf[32];
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v)
            break;
    }
    return buf;
}

}  // namespace

void Validation::InRange(int value, int min, int max, const std::string& field,
                         const std::string& unit) {
    if (value < min || value > max)
        problems.push_back({field, unit + " from " + std::to_string(min) + " to " +
                                       std::to_string(max) + ", got " + std::to_string(value)});
}

void Validation::InRange(float value, float min, float max, const std::string& field,
                         const std::string& unit) {
    if (!(value >= min && value <= max))
        problems.push_back({field, unit + " from " + Number(min) + " to " + Number(max) + ", got " +
                                       Number(value)});
}

void Validation::AboveUpTo(float value, float min, float max, const std::string& field,
                           const std::string& unit) {
    if (!(value > min && value <= max))
        problems.push_back({field, unit + " above " + Number(min) + " and at most " + Number(max) +
                                       ", got " + Number(value)});
}

}  // namespace engine
