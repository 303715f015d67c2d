#pragma once
// Marks a described field as read-only: shown in dumps and debug views and copied into clones,
// but never loaded from scene data. Use it in Describe in place of the plain visit:
//
//     ReadOnlyAttribute::Describe(v, "_forcePercent", _forcePercent);
#include "engine/core/Fields.h"

namespace game {

struct ReadOnlyAttribute {
    template <class T>
    static void Describe(engine::FieldVisitor& v, const char* name, T& member) {
        v.ReadOnly(name, member);
    }
};

}  // namespace game
