#pragma once
// The per-level part of nailrush-balance (--curve): every level of a list played by every
// profile of the built-in player, summed up per level and profile, judged against the goals of
// the run of levels, and written as curve.csv, curve.json and curve.md (the goals beside their
// measured figures, then a table per level); tools/balance/curve.py draws the plots.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/autoplay/CurveGoals.h"

namespace balance {

// One level played: what the report sums up of it.
struct CurvePlay {
    int level = 0;
    std::string profile;
    bool passed = false;  // reached the end panel
    double score = 0, coins = 0, length = 0;
};

game::Curve SumUp(const std::vector<CurvePlay>& plays);

// Writes the three files into `folder`; false, with the file named on stderr, when one cannot
// be written. `settings` goes into curve.json as it is.
bool WriteCurveReport(const std::filesystem::path& folder, const std::vector<std::string>& profiles,
                      const game::Curve& curve, const std::vector<game::CurveGoal>& goals,
                      const nlohmann::json& settings);

// "1-25,30,40-42" as the levels it names, in order; false on anything else.
bool ParseLevels(const std::string& text, int maxLevel, std::vector<int>& out);

}  // namespace balance
