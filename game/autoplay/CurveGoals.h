#pragma once
// What the run of levels must look like, read from a goals file, and the per-level figures to
// judge it by (what nailrush-balance --curve measures):
//
//     {"goals": [{"name": "sharp-every-level", "text": "sharp passes every level 95% or more",
//                 "figure": "pass", "profiles": ["sharp"], "atLeast": 95}, ...]}
//
// "figure" is "pass" (% of plays that reached the end panel), "length" (mean seconds from the
// first tap to the last panel) or "peak" (every "every"-th level's pass rate at least "margin"
// points under both its neighbours'). A figure over several profiles is the mean of theirs.
// "levels": [first, last] limits a goal to those levels (default: every level played);
// "atLeast", "atMost" and "below" (strictly) bound the figure at every one of them. A bad file gets
// an error naming the file, the JSON path and what was expected.
#include <map>
#include <string>
#include <vector>

namespace game {

// One profile's plays of one level.
struct CurveFigures {
    int plays = 0;
    int passed = 0;
    double score = 0;  // means over the plays
    double coins = 0;
    double length = 0;  // seconds
    double Pass() const { return plays > 0 ? 100.0 * passed / plays : 0; }
};

// By level, then by profile.
using Curve = std::map<int, std::map<std::string, CurveFigures>>;

struct CurveGoal {
    std::string name;
    std::string text;
    std::string figure;  // "pass", "length" or "peak"
    std::vector<std::string> profiles;
    int first = 1, last = 0;  // last 0: every level played
    bool hasAtLeast = false, hasAtMost = false, hasBelow = false;
    double atLeast = 0, atMost = 0, below = 0;
    int every = 5;  // peaks
    double margin = 0;
};

struct GoalVerdict {
    bool met = false;
    std::string measured;  // the figure it was judged by, for the report
};

bool LoadCurveGoals(const std::string& path, std::vector<CurveGoal>& out, std::string& error);
bool ParseCurveGoals(const std::string& text, const std::string& fileName,
                     std::vector<CurveGoal>& out, std::string& error);

// The goal's figure at `level` (the mean over its profiles); false when a profile did not
// play it.
bool FigureAt(const CurveGoal& goal, const Curve& curve, int level, double& out);
GoalVerdict Judge(const CurveGoal& goal, const Curve& curve);

}  // namespace game
