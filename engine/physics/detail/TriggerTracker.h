#pragma once

#include <vector>

#include "engine/physics/BodyId.h"
#include "engine/physics/detail/TriggerEnter.h"

namespace engine::physics {

// Turns each step's set of overlapping trigger pairs into "entered" events by diffing it
// against the previous step's set, so an overlap that lasts is reported only once.
class TriggerTracker {
public:
    // Takes this step's overlapping pairs (any order, duplicates allowed).
    void Update(std::vector<TriggerEnter> overlapping);
    // Pairs that began overlapping in the last Update, sorted; unchanged until the next one.
    const std::vector<TriggerEnter>& Enters() const { return _enters; }
    // A step that did not run: nothing entered, the overlaps stay as they were.
    void ClearEnters() { _enters.clear(); }
    // Overlaps found between steps: returns those that are new (sorted) and counts them as
    // overlapping already, so the next Update does not report them again. Enters() is left
    // as the last Update made it.
    std::vector<TriggerEnter> Merge(std::vector<TriggerEnter> overlapping);
    // Drops a body that left the world, so coming back later counts as a new entry.
    void Forget(BodyId id);
    // Drops one pair (either way round): if the two still overlap, the next look reports
    // them as entering again.
    void ForgetPair(BodyId a, BodyId b);

private:
    std::vector<TriggerEnter> _overlapping;  // sorted, unique
    std::vector<TriggerEnter> _enters;
};

}  // namespace engine::physics
