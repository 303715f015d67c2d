/*
 * Finds the clones of referenced objects, redirects handles to them, and words failed range checks
 * as messages. CloneMap answers by a linear scan until Seal sorts it, then by binary search. The
 * Validation checks add to problems instead of throwing, so one pass can gather several.
 */
#include "engine/core/Fields.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace engine {

void CloneMap::Seal() {
    // std::less orders unrelated pointers consistently, which a plain < does not promise; Find
    // must search with the same order.
    std::sort(_pairs.begin(), _pairs.end(), [](const Pair& a, const Pair& b) {
        return std::less<const Trackable*>()(a.from, b.from);
    });
    _sorted = true;
}

const Trackable* CloneMap::Find(const Trackable* from) const {
    if (!_sorted) {
        for (const Pair& p : _pairs)
            if (p.from == from)
                return p.to;
        return nullptr;
    }
    auto it = std::lower_bound(
        _pairs.begin(), _pairs.end(), from,
        [](const Pair& p, const Trackable* t) { return std::less<const Trackable*>()(p.from, t); });
    return it != _pairs.end() && it->from == from ? it->to : nullptr;
}

namespace detail {
void Remap(const HandleBase& from, HandleBase& to, const CloneMap& map) {
    const Trackable* t = from.GetTrackable();
    // A target outside the map is kept, so the copy refers to the same object as the original; a
    // null handle makes the copy null.
    const Trackable* mapped = t ? map.Find(t) : nullptr;
    to.ResetTrackable(mapped ? mapped : t);
}
}  // namespace detail

std::string NumberText(float v) {
    char buf[32];
    // Stops at the shortest text that reads back as the same float: 0.1f needs six digits at most,
    // 16777216 needs eight. Nine are enough for every finite float.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v)
            break;
    }
    return buf;
}

namespace {
std::string Bound(double v, FieldKind kind) {
    return kind == FieldKind::Int ? std::to_string(static_cast<int>(v))
                                  : NumberText(static_cast<float>(v));
}
}  // namespace

std::string RangeText(const FieldRange& range, FieldKind kind) {
    std::string unit = range.unit ? range.unit : "";
    // A range above 0 up to 5 with unit "m" reads "m above 0 and at most 5".
    if (range.minExcluded)
        return unit + " above " + Bound(range.min, kind) + " and at most " + Bound(range.max, kind);
    return unit + " from " + Bound(range.min, kind) + " to " + Bound(range.max, kind);
}

void Validation::InRange(int value, int min, int max, const std::string& field,
                         const std::string& unit) {
    if (value < min || value > max)
        problems.push_back(
            {field, RangeText(engine::Range(min, max, unit.c_str()), FieldKind::Int) + ", got " +
                        std::to_string(value)});
}

void Validation::InRange(float value, float min, float max, const std::string& field,
                         const std::string& unit) {
    // Written as a negation so that NaN, which fails both comparisons, is reported too.
    if (!(value >= min && value <= max))
        problems.push_back(
            {field, RangeText(engine::Range(min, max, unit.c_str()), FieldKind::Float) + ", got " +
                        NumberText(value)});
}

void Validation::AboveUpTo(float value, float min, float max, const std::string& field,
                           const std::string& unit) {
    if (!(value > min && value <= max))
        problems.push_back({field, RangeText(RangeAbove(min, max, unit.c_str()), FieldKind::Float) +
                                       ", got " + NumberText(value)});
}

}  // namespace engine
