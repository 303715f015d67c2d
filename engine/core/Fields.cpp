#include "engine/core/Fields.h"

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

}  // namespace engine
