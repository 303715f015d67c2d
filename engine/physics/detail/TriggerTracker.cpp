/*
 * Finds new overlaps by set difference against a remembered list. The set algorithms need both
 * ranges sorted by the same order, so each incoming list is sorted and stripped of duplicates
 * first, and _overlapping is only ever replaced by a sorted result or thinned in place.
 */
#include "engine/physics/detail/TriggerTracker.h"

#include <algorithm>
#include <iterator>

namespace engine::physics {

void TriggerTracker::Update(std::vector<TriggerEnter> overlapping) {
    std::sort(overlapping.begin(), overlapping.end());
    overlapping.erase(std::unique(overlapping.begin(), overlapping.end()), overlapping.end());
    _enters.clear();
    // With A and B remembered and B, C, B coming in, the list becomes B, C and only C enters; A is
    // forgotten by the assignment below.
    std::set_difference(overlapping.begin(), overlapping.end(), _overlapping.begin(),
                        _overlapping.end(), std::back_inserter(_enters));
    _overlapping = std::move(overlapping);
}

std::vector<TriggerEnter> TriggerTracker::Merge(std::vector<TriggerEnter> overlapping) {
    std::sort(overlapping.begin(), overlapping.end());
    overlapping.erase(std::unique(overlapping.begin(), overlapping.end()), overlapping.end());
    std::vector<TriggerEnter> fresh;
    std::set_difference(overlapping.begin(), overlapping.end(), _overlapping.begin(),
                        _overlapping.end(), std::back_inserter(fresh));
    std::vector<TriggerEnter> merged;
    // A union, not a replacement: remembered pairs missing from this list stay until the next
    // Update judges them.
    std::set_union(_overlapping.begin(), _overlapping.end(), fresh.begin(), fresh.end(),
                   std::back_inserter(merged));
    _overlapping = std::move(merged);
    return fresh;
}

void TriggerTracker::ForgetPair(BodyId a, BodyId b) {
    // Erasing keeps the order of what remains, so no new sort is needed.
    std::erase_if(_overlapping, [a, b](const TriggerEnter& pair) {
        return (pair.trigger == a && pair.other == b) || (pair.trigger == b && pair.other == a);
    });
}

void TriggerTracker::Forget(BodyId id) {
    std::erase_if(_overlapping, [id](const TriggerEnter& pair) {
        return pair.trigger == id || pair.other == id;
    });
}

}  // namespace engine::physics
