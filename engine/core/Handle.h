#pragma once
// Weak handles. Everything a field may refer to (scene objects, components, transforms) is a
// Trackable; a Handle to it reads as empty once the target is destroyed, so code that may
// outlive its target only has to check the handle. A handle is a slot index and a generation
// in the HandleTable: two words, copied freely (signal handlers, lambda captures) at no cost.
// Dereferencing an empty handle with -> or * stops a debug build with an error.
#include <cstddef>
#include <new>
#include <type_traits>

#include "engine/core/HandleTable.h"
#include "engine/core/ObjectPool.h"

namespace engine {

class Trackable {
public:
    Trackable() : _slot(HandleTable::Acquire(this)) {}
    virtual ~Trackable() { HandleTable::Release(_slot); }
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;

    SlotId Slot() const { return _slot; }

    // Objects and components come from the object pool (see ObjectPool.h). The deleting
    // destructor passes the size of the most derived type, so each returns to its own list.
    static void* operator new(std::size_t size) { return ObjectPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) { ObjectPool::Free(p, size); }
    // A type aligned beyond the heap's own alignment is not pooled.
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* p, std::size_t, std::align_val_t align) {
        ::operator delete(p, align);
    }

protected:
    // Called before destruction starts, so handles read empty while members are torn down.
    void ReleaseHandles() { HandleTable::Release(_slot); }

private:
    SlotId _slot;
};

// Untyped part of a handle: what loaders and cloners write through.
class HandleBase {
public:
    HandleBase() = default;
    explicit HandleBase(const Trackable* t) : _slot(t ? t->Slot() : SlotId{}) {}
    Trackable* GetTrackable() const { return HandleTable::Find(_slot); }
    void ResetTrackable(const Trackable* t) { _slot = t ? t->Slot() : SlotId{}; }
    bool Empty() const { return GetTrackable() == nullptr; }
    explicit operator bool() const { return !Empty(); }
    // Made from a target that has since been destroyed (an empty handle never had one).
    bool Expired() const { return _slot.index != 0 && Empty(); }
    // Same target (two empty handles are equal, whatever they once pointed at).
    bool SameTarget(const HandleBase& o) const { return GetTrackable() == o.GetTrackable(); }

protected:
    [[noreturn]] static void DereferencedEmpty();

    SlotId _slot;
};

template <class T>
class Handle : public HandleBase {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* t) : HandleBase(t) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& o) : HandleBase(o.Get()) {}

    T* Get() const { return static_cast<T*>(GetTrackable()); }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    bool operator==(const Handle& o) const { return SameTarget(o); }
    bool operator==(const T* p) const { return Get() == p; }
    Handle& operator=(T* t) {
        ResetTrackable(t);
        return *this;
    }

private:
    T* Checked() const {
        T* t = Get();
#ifndef NDEBUG
        if (!t)
            DereferencedEmpty();
#endif
        return t;
    }
};

static_assert(std::is_trivially_copyable_v<Handle<Trackable>> && sizeof(Handle<Trackable>) == 8);

}  // namespace engine
