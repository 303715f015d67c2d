#pragma once
// Detached tasks: coroutines nobody holds or stops, which resume from the main thread's queue
// of pending continuations (drained once per frame, after routines). A scene load drops them.
//
//     DetachedTask CountDown(float delay) {
//         while (delay > 0) { delay -= Time::Delta(); co_await YieldToMainThread{}; }
//         ...
//     }
#include <coroutine>
#include <cstddef>
#include <vector>

namespace engine {

struct DetachedTask {
    struct promise_type {
        DetachedTask get_return_object() { return {}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept { return {}; }
        void return_void() {}
        // Errors go to the log, never to whoever started the task.
        void unhandled_exception();
    };
};

class MainThreadQueue {
public:
    ~MainThreadQueue();
    void Push(std::coroutine_handle<> h) { _pending.push_back(h); }
    // Resumes what was queued before this call; what they queue again waits for the next drain.
    void Drain();
    // Drops what waits, freeing the tasks' frames (a scene load: they belonged to the old one).
    void Clear();
    size_t Count() const { return _pending.size(); }

private:
    std::vector<std::coroutine_handle<>> _pending;
    std::vector<std::coroutine_handle<>> _draining;
};

struct YieldToMainThread {
    bool await_ready() noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() noexcept {}
};

}  // namespace engine
