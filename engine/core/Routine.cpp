#include "engine/core/Routine.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(CoHandle h) noexcept {
    promise_type& p = h.promise();
    // A sub-routine that ends (and did not fail) hands control back to its parent at once.
    if (p.parent && !p.state->error) {
        p.state->leaf = p.parent;
        return p.parent;
    }
    p.state->done = true;
    return std::noop_coroutine();
}

Routine::SubAwaiter Routine::promise_type::await_transform(Routine&& sub) {
    CoHandle child = sub.Release();
    if (child) {
        child.promise().state = state;
        child.promise().parent = CoHandle::from_promise(*this);
    }
    // The awaiter owns the child frame through the parent's frame: stopping the parent
    // destroys the child with it. It is destroyed when the parent resumes past the await.
    return SubAwaiter{child};
}

std::coroutine_handle<> Routine::SubAwaiter::await_suspend(CoHandle) noexcept {
    child.promise().state->leaf = child;
    return child;
}

}  // namespace engine
