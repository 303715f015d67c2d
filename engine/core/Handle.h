#pragma once
// Weak handles. Everything a field may refer to (scene objects, components, transforms) is a
// Trackable; a Handle to it reads as empty once the target is destroyed, so code that may
// outlive its target only has to check the handle.
#include <memory>

namespace engine {

class Trackable;

// Shared between a target and every handle to it; the target clears it when it dies.
struct Lifeline {
    Trackable* target;
};

class Trackable {
public:
    Trackable() : _life(std::make_shared<Lifeline>(Lifeline{this})) {}
    virtual ~Trackable() { _life->target = nullptr; }
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;

    const std::shared_ptr<Lifeline>& LifelineRef() const { return _life; }

protected:
    // Called before destruction starts, so handles read empty while members are torn down.
    void CutLifeline() { _life->target = nullptr; }

private:
    std::shared_ptr<Lifeline> _life;
};

// Untyped part of a handle: what loaders and cloners write through.
class HandleBase {
public:
    HandleBase() = default;
    explicit HandleBase(const Trackable* t) {
        if (t)
            _life = t->LifelineRef();
    }
    Trackable* GetTrackable() const { return _life ? _life->target : nullptr; }
    void ResetTrackable(const Trackable* t) {
        if (t)
            _life = t->LifelineRef();
        else
            _life.reset();
    }
    bool Empty() const { return GetTrackable() == nullptr; }
    explicit operator bool() const { return !Empty(); }
    // Same target (two empty handles are equal, whatever they once pointed at).
    bool SameTarget(const HandleBase& o) const { return GetTrackable() == o.GetTrackable(); }

protected:
    std::shared_ptr<Lifeline> _life;
};

template <class T>
class Handle : public HandleBase {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* t) : HandleBase(t) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& o) : HandleBase(o.Get()) {}

    T* Get() const {
        Trackable* t = GetTrackable();
        return t ? static_cast<T*>(t) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool operator==(const Handle& o) const { return SameTarget(o); }
    bool operator==(const T* p) const { return Get() == p; }
    Handle& operator=(T* t) {
        ResetTrackable(t);
        return *this;
    }
};

}  // namespace engine
