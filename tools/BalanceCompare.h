#pragma once
// The comparison of two balance reports of the same seeds, players and rates under two asset
// folders (nailrush-balance --compare): per player and rate, the pass rate, the score, the
// share of levels that reached each multiplier and the level length under each, their
// difference with a 95% interval, and whether the difference is within the noise of the
// number of levels played. Rates (pass rate, multiplier shares) are held to a two-proportion
// test; means (score, length) to a bootstrap of the per-seed differences, since both folders
// played the same seeds.
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

struct MetricDifference {
    std::string player, profile, rate, metric;
    size_t levels = 0;  // under each folder
    double a = 0, b = 0;
    double low = 0, high = 0;  // the 95% interval of b - a
    bool withinNoise = true;
    double Difference() const { return b - a; }
};

// Reads the levels.csv of the two reports; false with the reason when one cannot be read or
// they did not play the same levels.
bool CompareReports(const std::filesystem::path& a, const std::filesystem::path& b,
                    std::vector<MetricDifference>& out, std::string& error);

// compare.csv, compare.json and compare.html (the differences, and each report's plots side by
// side) in `out`, which holds the two reports as the folders `a` and `b` name.
bool WriteComparison(const std::filesystem::path& out, const std::string& nameA,
                     const std::string& nameB, const std::vector<MetricDifference>& differences,
                     std::string& error);

}  // namespace tools
