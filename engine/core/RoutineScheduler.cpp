#include "engine/core/RoutineScheduler.h"

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine, const TimeState& time) {
    Routine::CoHandle h = routine.Release();
    if (!h)
        return {};
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_entries.size());
        _entries.emplace_back();
    }
    Entry& e = _entries[index];
    e.root = h;
    e.owner = &owner;
    e.generation = _nextGeneration++;
    if (_nextGeneration == 0)
        _nextGeneration = 1;
    e.stopRequested = false;
    e.started = _nextStart++;
    _turns.push_back({e.started, index});
    h.promise().own.leaf = h;
    ++_live;
    uint32_t generation = e.generation;
    if (!Step(index, time))
        return {};
    return {index, generation};
}

bool RoutineScheduler::Step(uint32_t index, const TimeState& time) {
    Routine::CoHandle root = _entries[index].root;
    RoutineState& state = *root.promise().state;
    _entries[index].running = true;
    state.leaf.resume();
    // The step may have started routines and grown the table: look the entry up again.
    Entry& e = _entries[index];
    e.running = false;
    if (state.error) {
        std::exception_ptr error = state.error;
        Component* owner = e.owner.Get();
        std::string source = owner ? std::string("routine on ") + owner->TypeName() + " of '" +
                                         owner->gameObject().name + "'"
                                   : std::string("routine");
        try {
            std::rethrow_exception(error);
        } catch (...) {
            Engine::ReportException(source);
        }
        Destroy(index);
        return false;
    }
    if (state.done || e.stopRequested) {
        Destroy(index);
        return false;
    }
    Arm(e, time);
    return true;
}

void RoutineScheduler::Arm(Entry& e, const TimeState& time) {
    const Wait& w = e.root.promise().state->wait;
    e.waitFrame = time.frame;
    float s = w.seconds;
    if (!std::isfinite(s) || s < 0)
        s = 0;  // a bad wait counts as already over
    e.readyAt = (w.kind == Wait::Kind::Real ? time.realTime : time.scaledTime) + s;
}

bool RoutineScheduler::Ready(const Entry& e, const TimeState& time) const {
    if (time.frame <= e.waitFrame)
        return false;
    // Clocks add up frame deltas; allow for the rounding of that sum.
    constexpr double kSlack = 1e-6;
    switch (e.root.promise().state->wait.kind) {
        case Wait::Kind::Frame:
            return true;
        case Wait::Kind::Scaled:
            return time.scaledTime + kSlack >= e.readyAt;
        case Wait::Kind::Real:
            return time.realTime + kSlack >= e.readyAt;
    }
    return true;
}

void RoutineScheduler::ResumeDue(const TimeState& time) {
    // Routines started by these steps wait for the next frame anyway (Ready), so the turns
    // taken now are those there were when the pass began.
    const size_t n = _turns.size();
    for (size_t t = 0; t < n; ++t) {
        const Turn turn = _turns[t];
        Entry& e = _entries[turn.index];
        if (!e.root || e.started != turn.started || e.running)
            continue;
        Component* owner = e.owner.Get();
        if (!owner || owner->IsDestroyed() || !owner->gameObject().ActiveInHierarchy()) {
            Destroy(turn.index);
            continue;
        }
        if (Ready(e, time))
            Step(turn.index, time);
    }
    std::erase_if(_turns, [this](const Turn& turn) {
        const Entry& e = _entries[turn.index];
        return !e.root || e.started != turn.started;
    });
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (handle.Empty() || handle.index >= _entries.size())
        return;
    Entry& e = _entries[handle.index];
    if (!e.root || e.generation != handle.generation)
        return;
    if (e.running)
        e.stopRequested = true;  // it is on the stack; end it once it suspends
    else
        Destroy(handle.index);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.Empty() || handle.index >= _entries.size())
        return false;
    const Entry& e = _entries[handle.index];
    return e.root && e.generation == handle.generation && !e.stopRequested;
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = _entries[i];
        if (e.root && e.owner.Get() == &owner)
            Stop({static_cast<uint32_t>(i), e.generation});
    }
}

void RoutineScheduler::StopAllOn(const GameObject& object) {
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = _entries[i];
        if (!e.root)
            continue;
        Component* owner = e.owner.Get();
        if (!owner || &owner->gameObject() == &object)
            Stop({static_cast<uint32_t>(i), e.generation});
    }
}

void RoutineScheduler::Destroy(uint32_t index) {
    Entry& e = _entries[index];
    Routine::CoHandle root = e.root;
    e.root = {};
    e.owner = nullptr;
    e.generation = 0;
    e.stopRequested = false;
    e.running = false;
    _free.push_back(index);
    --_live;
    // Destroying the frame runs destructors of its locals, which may start or stop routines.
    root.destroy();
}

void RoutineScheduler::Clear() {
    for (size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].root && !_entries[i].running)
            Destroy(static_cast<uint32_t>(i));
    // An empty table starts over as a new one: free slots are handed out in another order than
    // new ones, and slot order is the order routines due in the same frame resume in, so a
    // scene loaded again would otherwise play unlike the same scene loaded first. Generations go
    // on rising, so a handle from before stays stale.
    if (_live == 0) {
        _entries.clear();
        _free.clear();
    }
}

}  // namespace engine
