/*
 * Keeps a bounded run of trace lines, dropping the oldest when full, and filters it into pointers
 * to the stored entries, which hold only until those entries are dropped.
 */
#include "engine/tools/TraceTail.h"

namespace engine::tools {

void TraceTail::Add(TraceEntry entry) {
    // With no capacity the size test below would hold at once, and pop_front on an empty deque is
    // undefined.
    if (_capacity == 0)
        return;
    if (_entries.size() == _capacity)
        _entries.pop_front();
    _entries.push_back(std::move(entry));
}

std::vector<const TraceEntry*> TraceTail::Filtered(const std::string& owner,
                                                   const std::string& name) const {
    std::vector<const TraceEntry*> out;
    for (const TraceEntry& e : _entries)
        if (e.owner.find(owner) != std::string::npos && e.name.find(name) != std::string::npos)
            out.push_back(&e);
    return out;
}

}  // namespace engine::tools
