/*
 * Turns a list of single plays into averages per level and profile, and writes those as CSV, JSON
 * and Markdown. SumUp must come first: the curve it returns is the shared input of the three
 * formatters, which build their text in memory before Write puts it on disk. The JSON and Markdown
 * texts also hold the verdict of game::Judge on the goals. ParseLevels stands apart and turns a
 * level list typed as text into numbers.
 */
#include "CurveReport.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace balance {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Closing comes before the check because buffered text may reach the disk, or fail to, only then.
// A failed open also leaves the stream in a failed state, so one test covers both.
bool Write(const fs::path& file, const std::string& text) {
    std::ofstream out(file);
    out << text;
    out.close();
    if (!out)
        std::fprintf(stderr, "nailrush-balance: %s: cannot be written\n", file.c_str());
    return static_cast<bool>(out);
}

std::string Fixed(double x, int digits = 1) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(digits);
    s << x;
    return s.str();
}

// Rows follow the order of `profiles` within a level. A profile with no plays there gets no row,
// where the Markdown table shows "-".
std::string Csv(const std::vector<std::string>& profiles, const game::Curve& curve) {
    std::string csv = "level,profile,plays,passed,pass,score,coins,length\n";
    for (const auto& [level, byProfile] : curve)
        for (const std::string& p : profiles) {
            auto it = byProfile.find(p);
            if (it == byProfile.end())
                continue;
            const game::CurveFigures& f = it->second;
            csv += std::to_string(level) + ',' + p + ',' + std::to_string(f.plays) + ',' +
                   std::to_string(f.passed) + ',' + Fixed(f.Pass(), 2) + ',' + Fixed(f.score, 2) +
                   ',' + Fixed(f.coins, 2) + ',' + Fixed(f.length, 2) + '\n';
        }
    return csv;
}

json Json(const std::vector<std::string>& profiles, const game::Curve& curve,
          const std::vector<game::CurveGoal>& goals, const json& settings) {
    json doc;
    doc["settings"] = settings;
    doc["profiles"] = profiles;
    json levels = json::array();
    for (const auto& [level, byProfile] : curve) {
        json l = {{"level", level}};
        // Goes through the profiles found in the curve, not the `profiles` list, and keeps the
        // figures unrounded.
        for (const auto& [name, f] : byProfile)
            l["profiles"][name] = {{"plays", f.plays}, {"passed", f.passed}, {"pass", f.Pass()},
                                   {"score", f.score}, {"coins", f.coins},   {"length", f.length}};
        levels.push_back(l);
    }
    doc["levels"] = levels;
    json verdicts = json::array();
    for (const game::CurveGoal& g : goals) {
        const game::GoalVerdict v = game::Judge(g, curve);
        verdicts.push_back(
            {{"name", g.name}, {"text", g.text}, {"met", v.met}, {"measured", v.measured}});
    }
    doc["goals"] = verdicts;
    return doc;
}

std::string Markdown(const std::vector<std::string>& profiles, const game::Curve& curve,
                     const std::vector<game::CurveGoal>& goals, const json& settings) {
    std::ostringstream md;
    const int plays = settings.value("plays", 0);
    // The seed range includes both ends: seed 1 with 20 plays reads "1 to 20".
    md << "# The run of levels\n\n"
       << "Every level below played " << plays << " times (seeds " << settings.value("seed", 0)
       << " to " << settings.value("seed", 0) + plays - 1 << ") by each profile of the built-in "
       << "player (`tools/balance/profiles.json`), headless at " << settings.value("fps", 0)
       << " fps. Written by `nailrush-balance --curve " << settings.value("curve", "")
       << "`; the goals are `tools/balance/goals.json`. A level is passed when it reaches the "
       << "end panel; its length runs from the first tap to the last panel.\n\n"
       << "## Goals\n\n| goal | measured | met |\n|---|---|---|\n";
    for (const game::CurveGoal& g : goals) {
        const game::GoalVerdict v = game::Judge(g, curve);
        md << "| " << g.text << " | " << v.measured << " | " << (v.met ? "yes" : "**no**")
           << " |\n";
    }
    md << "\n![Pass rate per level](curve_pass.png)\n\n"
       << "![Mean score per level](curve_score.png)\n\n"
       << "![Coins earned per level](curve_coins.png)\n\n"
       << "![Level length](curve_length.png)\n\n"
       << "## Pass rate per level, %\n\n| level |";
    for (const std::string& p : profiles)
        md << ' ' << p << " |";
    md << " mean score (sharp / average / sloppy) | coins (same) | length s (same) |\n|---|";
    // The rule needs one cell per column. The level's cell is already written, so three profiles
    // need 3 + 3 more, seven in all.
    for (size_t i = 0; i < profiles.size() + 3; ++i)
        md << "---|";
    md << '\n';
    for (const auto& [level, byProfile] : curve) {
        md << "| " << level << (level % 5 == 0 ? " (peak)" : "") << " |";
        for (const std::string& p : profiles) {
            auto it = byProfile.find(p);
            md << ' ' << (it == byProfile.end() ? "-" : Fixed(it->second.Pass())) << " |";
        }
        for (auto field : {&game::CurveFigures::score, &game::CurveFigures::coins,
                           &game::CurveFigures::length}) {
            md << ' ';
            const char* sep = "";
            // These names and their order must match the heading written above, whatever
            // `profiles` holds. A level without "average" reads like "812 / - / 240".
            for (const char* p : {"sharp", "average", "sloppy"}) {
                auto it = byProfile.find(p);
                md << sep << (it == byProfile.end() ? "-" : Fixed(it->second.*field, 0));
                sep = " / ";
            }
            md << " |";
        }
        md << '\n';
    }
    return md.str();
}

}  // namespace

// Adds up totals first, then divides: scores of 100 and 300 become 200. `passed` stays a count.
game::Curve SumUp(const std::vector<CurvePlay>& plays) {
    game::Curve curve;
    for (const CurvePlay& p : plays) {
        // The first play of a pair creates its entry, so an entry has at least one play and the
        // divisions below never meet a zero.
        game::CurveFigures& f = curve[p.level][p.profile];
        ++f.plays;
        f.passed += p.passed;
        f.score += p.score;
        f.coins += p.coins;
        f.length += p.length;
    }
    for (auto& [level, byProfile] : curve)
        for (auto& [name, f] : byProfile) {
            f.score /= f.plays;
            f.coins /= f.plays;
            f.length /= f.plays;
        }
    return curve;
}

bool WriteCurveReport(const fs::path& folder, const std::vector<std::string>& profiles,
                      const game::Curve& curve, const std::vector<game::CurveGoal>& goals,
                      const json& settings) {
    // Stops at the first failure: files already written stay, later ones are not tried. The folder
    // must exist, as opening a file does not create it.
    return Write(folder / "curve.csv", Csv(profiles, curve)) &&
           Write(folder / "curve.json", Json(profiles, curve, goals, settings).dump(1) + "\n") &&
           Write(folder / "curve.md", Markdown(profiles, curve, goals, settings));
}

// "1-3,7" gives 1, 2, 3, 7; order and repeats are kept. `out` changes only on success.
bool ParseLevels(const std::string& text, int maxLevel, std::vector<int>& out) {
    std::vector<int> levels;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        int first = 0, last = 0;
        char dash = 0, extra = 0;
        std::stringstream p(part);
        if (!(p >> first))
            return false;
        last = first;
        // For "7" no dash is read and `last` stays 7. "3-" and "3x" fail here.
        if (p >> dash && (dash != '-' || !(p >> last)))
            return false;
        // Catches leftovers such as "3-5x", and checks the range before the loop below can add
        // levels past `maxLevel`.
        if (p >> extra || first < 1 || last < first || last > maxLevel)
            return false;
        for (int l = first; l <= last; ++l)
            levels.push_back(l);
    }
    // Empty text yields no parts, so the loop never runs and this rejects it.
    if (levels.empty())
        return false;
    out = std::move(levels);
    return true;
}

}  // namespace balance
