/*
 * Turns a JSON list of goals into checked CurveGoal records and judges a curve of per-level
 * figures against them. ReadGoal checks one item at a time for ParseNamedList and reports the
 * first thing wrong by its path. Judging then takes one of two ways, bounds on a range of levels
 * or dips at regular peaks, and both get their numbers from FigureAt. A level without a figure
 * there is left out of the judgement, so a verdict rests on fully played levels alone.
 */
#include "game/autoplay/CurveGoals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "game/autoplay/NamedList.h"

namespace game {

namespace {

using nlohmann::json;

struct Reader : DataReader {
    // An absent key succeeds with present false and out untouched, which is how the defaults in
    // CurveGoal survive.
    bool Number(const json& o, const std::string& path, const char* key, double& out,
                bool& present) {
        present = o.contains(key);
        if (!present)
            return true;
        if (!o[key].is_number() || !std::isfinite(o[key].get<double>()))
            return Fail(path + "/" + key, "a number");
        out = o[key].get<double>();
        return true;
    }
};

bool ReadLevels(Reader& r, const json& o, const std::string& path, CurveGoal& g) {
    if (!o.contains("levels"))
        return true;
    const json& v = o["levels"];
    // The size is checked before the elements are indexed. [3, 3] is a valid range of one level;
    // [5, 2] is refused.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer() ||
        v[0].get<int>() < 1 || v[1].get<int>() < v[0].get<int>())
        return r.Fail(path + "/levels", "[first, last] with 1 <= first <= last");
    g.first = v[0].get<int>();
    g.last = v[1].get<int>();
    return true;
}

// Fills g as it goes and stops at the first error, so g may be half filled when this returns
// false.
bool ReadGoal(Reader& r, const json& o, const std::string& path, CurveGoal& g) {
    if (!o.is_object())
        return r.Fail(path, "an object");
    for (const char* key : {"name", "text"})
        if (!o.contains(key) || !o[key].is_string() || o[key].get<std::string>().empty())
            return r.Fail(path + "/" + key, "a text");
    g.name = o["name"].get<std::string>();
    g.text = o["text"].get<std::string>();
    const std::string figure = o.value("figure", "");
    if (figure != "pass" && figure != "length" && figure != "peak")
        return r.Fail(path + "/figure", "\"pass\", \"length\" or \"peak\"");
    g.figure = figure;
    // A missing key becomes a null value, which is no array, so it gets the same error as an empty
    // list. FigureAt divides by the number of profiles and relies on there being at least one.
    const json profiles = o.value("profiles", json());
    if (!profiles.is_array() || profiles.empty())
        return r.Fail(path + "/profiles", "a list of profile names");
    for (size_t i = 0; i < profiles.size(); ++i) {
        if (!profiles[i].is_string() || profiles[i].get<std::string>().empty())
            return r.Fail(path + "/profiles/" + std::to_string(i), "a profile name");
        g.profiles.push_back(profiles[i].get<std::string>());
    }
    // Read as a double so that 2.5 is refused below instead of being cut to 2. It starts from
    // g.every, which keeps the default when the key is absent.
    double every = g.every;
    bool present = false;
    if (!ReadLevels(r, o, path, g) || !r.Number(o, path, "atLeast", g.atLeast, g.hasAtLeast) ||
        !r.Number(o, path, "atMost", g.atMost, g.hasAtMost) ||
        !r.Number(o, path, "below", g.below, g.hasBelow) ||
        !r.Number(o, path, "margin", g.margin, present) ||
        !r.Number(o, path, "every", every, present))
        return false;
    // A peak needs neighbours that are not peaks themselves, which an interval of 1 cannot give; 0
    // would also break the remainder taken in JudgePeaks.
    if (every < 2 || every != std::floor(every))
        return r.Fail(path + "/every", "a whole number of levels, 2 or more");
    g.every = static_cast<int>(every);
    // Without a bound, a goal on passes or length would be met by whatever was played. Peaks are
    // judged by margin instead.
    if (g.figure != "peak" && !g.hasAtLeast && !g.hasAtMost && !g.hasBelow)
        return r.Fail(path, "\"atLeast\", \"atMost\" or \"below\"");
    if (g.hasAtLeast && g.hasAtMost && g.atMost < g.atLeast)
        return r.Fail(path + "/atMost", "a bound no lower than atLeast");
    return true;
}

// The format must take a double and then an int, in that order. Text beyond 95 characters is cut.
std::string Format(const char* format, double a, int level) {
    char text[96];
    std::snprintf(text, sizeof text, format, a, level);
    return text;
}

// Bounds hold at all judged levels when they hold at the lowest and the highest figure, so one
// pass finds those two. Passes of 96, 91 and 98 against atLeast 95 give a low of 91, and the goal
// is not met.
GoalVerdict JudgeBounds(const CurveGoal& g, const Curve& curve) {
    GoalVerdict v;
    v.met = true;
    double low = 1e300, high = -1e300;
    int lowAt = 0, highAt = 0, judged = 0;
    for (const auto& [level, profiles] : curve) {
        if (level < g.first || (g.last > 0 && level > g.last))
            continue;
        double x = 0;
        if (!FigureAt(g, curve, level, x))
            continue;
        ++judged;
        // The map runs in rising level order and the comparison is strict, so a tie names the
        // earliest level.
        if (x < low)
            low = x, lowAt = level;
        if (x > high)
            high = x, highAt = level;
    }
    const char* unit = g.figure == "pass" ? "%.1f %% (level %d)" : "%.1f s (level %d)";
    // Must come before the bounds: the starting values 1e300 and -1e300 would satisfy them.
    if (judged == 0) {
        v.met = false;
        v.measured = "no level played";
        return v;
    }
    if (g.hasAtLeast) {
        v.met = v.met && low >= g.atLeast;
        v.measured = std::string("lowest ") + Format(unit, low, lowAt);
    }
    if (g.hasAtMost || g.hasBelow) {
        // A highest figure of 40 meets atMost 40 but not below 40.
        v.met = v.met && (!g.hasAtMost || high <= g.atMost) && (!g.hasBelow || high < g.below);
        v.measured += (v.measured.empty() ? "highest " : ", highest ") + Format(unit, high, highAt);
    }
    return v;
}

// Each peak's dip: how far its pass rate stands under the lower of its neighbours'.
GoalVerdict JudgePeaks(const CurveGoal& g, const Curve& curve) {
    GoalVerdict v;
    double smallest = 1e300;
    int at = 0, peaks = 0;
    for (const auto& [level, profiles] : curve) {
        // Only the peak itself has to lie in the goal's range. With levels [5, 10], the peak at 5
        // is still compared with level 4.
        if (level % g.every != 0 || level < g.first || (g.last > 0 && level > g.last))
            continue;
        double peak = 0, before = 0, after = 0;
        if (!FigureAt(g, curve, level, peak) || !FigureAt(g, curve, level - 1, before) ||
            !FigureAt(g, curve, level + 1, after))
            continue;
        ++peaks;
        // With 92 before, 80 at the peak and 90 after, the dip is 90 - 80 = 10. It is negative
        // when the peak passes more often than a neighbour.
        const double dip = std::min(before, after) - peak;
        if (dip < smallest)
            smallest = dip, at = level;
    }
    v.met = peaks > 0 && smallest >= g.margin;
    v.measured = peaks == 0
                     ? "no peak played with both neighbours"
                     : std::to_string(peaks) + " peaks, the shallowest " +
                           Format("%.1f points under its neighbours (level %d)", smallest, at);
    return v;
}

}  // namespace

bool ParseCurveGoals(const std::string& text, const std::string& fileName,
                     std::vector<CurveGoal>& out, std::string& error) {
    Reader r{{fileName, error}};
    return ParseNamedList<CurveGoal>(
        text, fileName, "goals", "a list of goals", "a name no other goal has",
        [&](const json& o, const std::string& path, CurveGoal& g) {
            return ReadGoal(r, o, path, g);
        },
        out, error);
}

bool LoadCurveGoals(const std::string& path, std::vector<CurveGoal>& out, std::string& error) {
    std::string text;
    return ReadListFile(path, text, error) && ParseCurveGoals(text, path, out, error);
}

// One profile without plays discards the whole level, since a mean over fewer profiles would not
// compare with the other levels. out is written only on success.
bool FigureAt(const CurveGoal& goal, const Curve& curve, int level, double& out) {
    auto it = curve.find(level);
    if (it == curve.end())
        return false;
    double sum = 0;
    for (const std::string& name : goal.profiles) {
        auto p = it->second.find(name);
        if (p == it->second.end() || p->second.plays == 0)
            return false;
        // Peak goals take the pass rate here too; only length differs.
        sum += goal.figure == "length" ? p->second.length : p->second.Pass();
    }
    out = sum / static_cast<double>(goal.profiles.size());
    return true;
}

GoalVerdict Judge(const CurveGoal& goal, const Curve& curve) {
    return goal.figure == "peak" ? JudgePeaks(goal, curve) : JudgeBounds(goal, curve);
}

}  // namespace game
