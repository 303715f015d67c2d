#pragma once
// Edits one value of a JSON text in place, leaving every other byte as it was: nlohmann/json
// does not keep a file's layout, and a designer's scene file should change only where a value
// was changed. Values are found by JSON pointer ("/objects/3/components/0/fields/_speed").
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::tools {

struct TextSpan {
    size_t begin = 0;
    size_t end = 0;  // one past the value's last character
};

// The text of the value at `pointer` ("" is the whole document). False when the text has no
// value there or is not JSON up to it.
bool FindJsonValue(std::string_view text, std::string_view pointer, TextSpan& span);

// Replaces the value at `pointer` with `value` written as JsonValueText does. A missing last
// key of an existing object is added at the object's end. False, with `text` untouched and the
// reason in `error`, when the place does not exist.
bool SetJsonValue(std::string& text, std::string_view pointer, const nlohmann::json& value,
                  std::string& error);

// A value as the scene files write it: `[0, -20, 0]`, `{"a": 1}`, and numbers that came from a
// float in the fewest digits that read back as the same float (0.35, not 0.3499999940395355).
std::string JsonValueText(const nlohmann::json& value);

// A key as a JSON pointer token ("~" and "/" escaped).
std::string PointerToken(const std::string& key);

}  // namespace engine::tools
