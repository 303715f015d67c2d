#pragma once
// A run of levels made from one scene: a file that names, for each level, the field overrides
// that make it differ from the scene as written, and a rule for every level after the last one
// listed. Format (paths relative to the assets folder):
//
//     {"scene": "scenes/level.json",
//      "every": [OVERRIDE...],                  // applied to every level, before its own
//      "levels": [{"overrides": [OVERRIDE...]}, ...],
//      "beyond": {"rise": [RISE...]}}           // after the last listed level
//
//     OVERRIDE: {"template": "templates/T.json" (else the scene), "object": ID,
//                "component": TYPE, "index": N (when the object has several), "field": NAME
//                (or NAME/json/pointer), "value": V}
//     RISE:     an OVERRIDE whose value is a number counted from the last listed level L:
//               start + perLevel * (N - L) + wave[(N - 1) % wave size], kept within min..max,
//               rounded down to a whole number when "integer" is true.
//
// A level past the list plays the last listed level with its rise values. A string value may
// hold "{level}", replaced by the level's number. Problems are reported as "file: /path: ...".
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/SceneOverrides.h"

namespace engine::data {

// Levels are numbered from 1; past this the numbers stop meaning anything to a player.
inline constexpr int kMaxLevel = 1000000;

struct RiseRule {
    FieldOverride target;  // its value is computed
    double start = 0;
    double perLevel = 0;
    double min = 0;
    double max = 0;
    std::vector<double> wave;
    bool integer = false;
    // The value at level `level`, past `lastListed`.
    double ValueAt(int level, int lastListed) const;
};

class LevelList {
public:
    // Reads and checks a level list file (path under the assets root of `assetsRoot`, or
    // absolute); false with the problems in `errors`.
    bool Load(const std::string& assetsRoot, const std::string& path,
              std::vector<std::string>& errors);
    bool Parse(const nlohmann::json& doc, const std::string& name,
               std::vector<std::string>& errors);

    const std::string& Scene() const { return _scene; }
    int Listed() const { return static_cast<int>(_levels.size()); }
    const std::vector<RiseRule>& Rise() const { return _rise; }
    // The overrides of level `level` (1 to kMaxLevel), in the order they apply.
    std::vector<FieldOverride> OverridesFor(int level) const;

private:
    std::string _scene;
    std::vector<FieldOverride> _every;
    std::vector<std::vector<FieldOverride>> _levels;
    std::vector<RiseRule> _rise;
};

}  // namespace engine::data
