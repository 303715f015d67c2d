#pragma once
// Routines: resumable steps on C++20 coroutines, run by the engine's RoutineScheduler.
//
//     Routine Blink(Renderer* r) {
//         for (int i = 0; i < 3; ++i) {
//             r->SetVisible(false);
//             co_await Wait::Seconds(0.2f);   // scaled time
//             r->SetVisible(true);
//             co_await Wait::NextFrame();
//         }
//     }
//     RoutineHandle h = StartRoutine(Blink(renderer));   // first step runs now
//
// A Routine is built unstarted. Starting it on a component runs its first step before the
// call returns. Awaiting another Routine runs it inline as a sub-routine (its first step at
// once) and continues when it ends. A routine ends with its component or object.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/FramePool.h"

namespace engine {

struct Wait {
    enum class Kind { Frame, Scaled, Real };
    Kind kind = Kind::Frame;
    float seconds = 0;

    static Wait NextFrame() { return {Kind::Frame, 0}; }
    // NaN or negative waits count as already over: the routine resumes next frame.
    static Wait Seconds(float s) { return {Kind::Scaled, s}; }
    static Wait RealSeconds(float s) { return {Kind::Real, s}; }
};

// What a chain of nested routines shares: the wait asked for last and the innermost frame.
struct RoutineState {
    Wait wait;
    std::coroutine_handle<> leaf;
    bool done = false;
    std::exception_ptr error;
};

class Routine {
public:
    struct promise_type;
    using CoHandle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(CoHandle h) noexcept;
        void await_resume() noexcept {}
    };
    struct WaitAwaiter {
        bool await_ready() noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) noexcept {}
        void await_resume() noexcept {}
    };
    struct SubAwaiter {
        CoHandle child;
        explicit SubAwaiter(CoHandle c) : child(c) {}
        SubAwaiter(SubAwaiter&& o) noexcept : child(std::exchange(o.child, {})) {}
        SubAwaiter(const SubAwaiter&) = delete;
        ~SubAwaiter() {
            if (child)
                child.destroy();
        }
        bool await_ready() noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(CoHandle parent) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState own;            // used when this frame is the root of a chain
        RoutineState* state = &own;  // the chain's state (the root's)
        CoHandle parent;

        Routine get_return_object() { return Routine(CoHandle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { state->error = std::current_exception(); }

        WaitAwaiter await_transform(Wait w) {
            state->wait = w;
            return {};
        }
        SubAwaiter await_transform(Routine&& sub);
        SubAwaiter await_transform(Routine& sub) { return await_transform(std::move(sub)); }

        static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
        static void operator delete(void* p, std::size_t size) { FramePool::Free(p, size); }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(_h); }
    // Hands the frame to the scheduler, which destroys it when it ends or is stopped.
    CoHandle Release() { return std::exchange(_h, {}); }

private:
    explicit Routine(CoHandle h) : _h(h) {}
    void Reset() {
        if (_h)
            _h.destroy();
        _h = {};
    }
    CoHandle _h;
    friend struct promise_type;
};

// What StartRoutine returns. Empty means no routine is running.
struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 means none
    bool Empty() const { return generation == 0; }
    explicit operator bool() const { return !Empty(); }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
