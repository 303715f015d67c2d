#pragma once
// Writes one described field as the JSON the loader reads (see FieldReader.h). References to
// objects outside what is being dumped are written as null: a dump of part of a scene cannot
// name them.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"

namespace engine {
class GameObject;
}

namespace engine::data {

// The id an object has in the dump, or null if it is not part of it.
using IdOf = std::function<const std::string*(const GameObject*)>;

nlohmann::json WriteField(const FieldInfo& info, const void* member, const IdOf& ids);

// The shortest decimal that reads back as the same float, so dumps stay readable (0.1, not
// 0.10000000149011612) and a dump of a loaded dump is the same text.
nlohmann::json ShortFloat(float value);
// Euler angles read back from a rotation carry float noise; rounding to a thousandth of a
// degree makes them settle after one load.
nlohmann::json Degrees(float value);

}  // namespace engine::data
