#include "engine/core/Task.h"

#include "engine/core/Engine.h"

#include <utility>

namespace engine {

void DetachedTask::promise_type::unhandled_exception() {
    Engine::ReportException("detached task");
}

MainThreadQueue::~MainThreadQueue() {
    // Tasks still waiting when the engine goes away never resume; free their frames.
    Clear();
}

void MainThreadQueue::Clear() {
    // Swapped out first: a frame's destructors may queue again. The task being resumed now, if
    // any, is no longer listed, so it is never freed under itself.
    std::vector<std::coroutine_handle<>> pending = std::move(_pending);
    _pending.clear();
    for (auto h : pending)
        h.destroy();
    for (auto& h : _draining)
        if (h)
            std::exchange(h, {}).destroy();
}

void MainThreadQueue::Drain() {
    _draining.swap(_pending);
    for (size_t i = 0; i < _draining.size(); ++i) {
        auto h = _draining[i];
        _draining[i] = {};
        if (h)
            h.resume();
    }
    _draining.clear();
}

void YieldToMainThread::await_suspend(std::coroutine_handle<> h) {
    Engine::Get().mainQueue().Push(h);
}

}  // namespace engine
