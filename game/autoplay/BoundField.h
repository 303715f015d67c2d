#pragma once
// One described field of one component, found by its scene name once and read directly after
// that. The built-in player looks at the same few fields every frame; finding them by name each
// time cost as much as the rest of the game. The component is held weakly: once it is gone
// the field reads as missing, and a new component needs a new Bind.
//
//     BoundField<float> duration;
//     duration.Bind(level, "_levelDuration");
//     duration.Read(seconds);  // false, seconds untouched, when there is no such field now
#include "engine/core/FieldAccess.h"
#include "engine/core/Handle.h"

namespace game {

template <class T>
class BoundField {
public:
    // Binds to c's field of that name and type; a missing one (or a null c) reads as missing.
    void Bind(engine::Component* c, const char* name) {
        _owner = nullptr;
        _value = nullptr;
        if (!c)
            return;
        std::vector<engine::FieldSlot> fields = engine::CollectFields(*c);
        const engine::FieldSlot* f = engine::FindField(fields, name);
        engine::FieldInfo expected = engine::detail::MakeInfo<T>("", false);
        if (!f || f->info.kind != expected.kind || f->info.list)
            return;
        _owner = c;
        _value = static_cast<const T*>(f->member);
    }

    // Copies the value into out; false, out untouched, without a live bound field.
    bool Read(T& out) const {
        if (!_value || !_owner)
            return false;
        out = *_value;
        return true;
    }

private:
    engine::Handle<engine::Component> _owner;
    const T* _value = nullptr;
};

}  // namespace game
