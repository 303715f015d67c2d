#pragma once
// The last lines of the run's trace, for the tuning panels' trace panel, with a filter by owner
// and by event name (parts of them, case as written).
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace engine::tools {

struct TraceEntry {
    std::string owner;  // the event's owner; "log" for a log line
    std::string name;   // the event's name; the level for a log line
    std::string line;
};

class TraceTail {
public:
    explicit TraceTail(size_t capacity = 400) : _capacity(capacity) {}
    void Add(TraceEntry entry);
    // The kept lines whose owner contains `owner` and whose name contains `name`, oldest first.
    std::vector<const TraceEntry*> Filtered(const std::string& owner,
                                            const std::string& name) const;
    size_t Size() const { return _entries.size(); }

private:
    size_t _capacity;
    std::deque<TraceEntry> _entries;
};

}  // namespace engine::tools
