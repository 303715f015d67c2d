#pragma once
// The text of a settings file, member by member: each top-level key with its value exactly as
// the file spells it. What the store does not own is written back byte for byte (a 30-digit
// number stays 30 digits, spacing and escapes stay as they were), and nothing is ever rebuilt
// by recursion, so no value can make a write slower, larger or deeper than the file it came from.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SettingsMember {
    std::string key;           // decoded
    std::string rawKey;        // as the file spells it, quotes included
    std::string rawValue;      // as the file spells it, without the spaces around it
    std::optional<int> value;  // when the value is an integer an int holds
};

// Lists and objects inside each other; the store's own keys need one level. Past this, a file
// is no settings file (as a scene file is bounded by the scene loader).
inline constexpr int kMaxSettingsDepth = 64;

// The members of `text`, in file order (a key given twice counts once, with its last value).
// False with the reason, which never quotes the text, when it is not one JSON object of at
// most kMaxSettingsDepth levels.
bool SplitSettings(std::string_view text, std::vector<SettingsMember>& members, std::string& why);

// Sets `key` to `value`, in place if it is there, else at the end.
void SetSettingsMember(std::vector<SettingsMember>& members, std::string_view key, int value);

// The members as one compact JSON object, a line per member for people to read: no indentation
// that grows with depth, nothing added inside a value.
std::string JoinSettings(const std::vector<SettingsMember>& members);

}  // namespace engine
