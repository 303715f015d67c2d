#include "engine/core/Task.h"

#include "engine/core/Engine.h"

namespace engine {

void DetachedTask::promise_type::unhandled_exception() {
    Engine::ReportException("detached task");
}

MainThreadQueue::~MainThreadQueue() {
    // Tasks still waiting when the engine goes away never resume; free their frames.
    for (auto h : _pending)
        h.destroy();
    for (auto h : _draining)
        if (h)
            h.destroy();
}

void MainThreadQueue::Drain() {
    _draining.swap(_pending);
    for (size_t i = 0; i < _draining.size(); ++i) {
        auto h = _draining[i];
        _draining[i] = {};
        h.resume();
    }
    _draining.clear();
}

void YieldToMainThread::await_suspend(std::coroutine_handle<> h) {
    Engine::Get().mainQueue().Push(h);
}

}  // namespace engine
