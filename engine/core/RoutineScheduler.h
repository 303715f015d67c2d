#pragma once
// Runs routines: first step at start, later steps after the frame's per-frame updates once
// their wait is over. Routines due in the same frame resume in the order they were started,
// whatever slots they took: a routine that comes and goes (a look, a shake) never moves
// another's turn, so effects cannot reorder the game's own steps. Frames belong to the scheduler
// and end with their owning component.
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class GameObject;
struct TimeState;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the first step now. Returns an empty handle if the routine ended in that step.
    RoutineHandle Start(Component& owner, Routine routine, const TimeState& time);
    // Never steps again. Stopping an empty, finished or unknown handle does nothing.
    void Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    void StopAll(const Component& owner);
    void StopAllOn(const GameObject& object);
    // Resumes every routine whose wait is over in this frame.
    void ResumeDue(const TimeState& time);
    // Ends every routine (scene unload, shutdown).
    void Clear();
    size_t Count() const { return _live; }

private:
    struct Entry {
        Routine::CoHandle root;
        Handle<Component> owner;
        uint32_t generation = 0;
        bool stopRequested = false;
        bool running = false;   // its step is on the stack
        int64_t waitFrame = 0;  // frame in which the current wait began
        double readyAt = 0;     // clock value at which it is over
        uint64_t started = 0;   // its place in the order of starts
    };
    struct Turn {
        uint64_t started;
        uint32_t index;
    };
    bool Ready(const Entry& e, const TimeState& time) const;
    void Arm(Entry& e, const TimeState& time);
    // Runs one step; returns false when the routine is over.
    bool Step(uint32_t index, const TimeState& time);
    void Destroy(uint32_t index);

    std::vector<Entry> _entries;
    std::vector<uint32_t> _free;
    std::vector<Turn> _turns;  // live routines in the order they were started (and stale ones)
    uint64_t _nextStart = 1;
    uint32_t _nextGeneration = 1;
    size_t _live = 0;
};

}  // namespace engine
