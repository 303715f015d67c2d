/*
 * Turns a described member into JSON through its kind's dump operation, applied to each element in
 * turn for a list, and rounds floats and angles for such dumps.
 */
#include "engine/data/FieldWriter.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/data/FieldKinds.h"

namespace engine::data {

using nlohmann::json;

json ShortFloat(float value) {
    if (!std::isfinite(value))
        return nullptr;
    if (value == std::trunc(value) && std::abs(value) < 1e9f)
        return static_cast<int64_t>(value);
    char buf[32];
    // The shortest text is parsed as a double, since widening the float itself would bring back
    // its extra digits.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    *end = '\0';
    return std::strtod(buf, nullptr);
}

json Degrees(float value) {
    float rounded = std::round(value * 1000.0f) / 1000.0f;
    // 359.9996 rounds to 360 and is written as 0, the same angle.
    if (rounded >= 360.0f || rounded == 0.0f)
        rounded = 0.0f;  // also turns -0 into 0
    return ShortFloat(rounded);
}

json WriteField(const FieldInfo& info, const void* member, const IdOf& ids) {
    const FieldKindOps& kind = KindOps(info.kind);
    if (!info.list)
        return kind.dump(info, member, ids);
    json out = json::array();
    size_t n = info.list->size(member);
    for (size_t i = 0; i < n; ++i)
        out.push_back(kind.dump(info, info.list->at(const_cast<void*>(member), i), ids));
    return out;
}

}  // namespace engine::data
