#pragma once
// The current instance of a class whose handle lives in a base class on a lower floor of game/:
// the rooms below read the base's `main`, the rooms above read the class's own `main` (a
// CurrentOf), and both are the one handle, so they can never name two different objects.
//
//     class Hammer : public HammerEvents {
//         static inline CurrentOf<Hammer, HammerEvents> main;  // HammerEvents::main, typed
//         void Awake() override { main = this; }
//     };
#include "engine/core/Handle.h"

namespace game {

template <class T, class Base>
class CurrentOf {
public:
    // Null while the base's handle is empty or names another kind of Base.
    T* Get() const { return dynamic_cast<T*>(Base::main.Get()); }
    T* operator->() const { return engine::Handle<T>(Get()).operator->(); }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    CurrentOf& operator=(T* t) {
        Base::main = t;
        return *this;
    }
};

}  // namespace game
