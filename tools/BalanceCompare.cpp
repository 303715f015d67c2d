/*
 * Pairs the levels of two balance reports by seed and decides for each metric whether the second
 * differs from the first by more than chance. CompareReports loads both tables into maps keyed by
 * group and then by seed, refuses groups whose seeds do not match, and lets CompareGroup append
 * the results. Shares of levels and means take separate statistical paths but fill the same
 * MetricDifference. WriteComparison does no statistics, it only formats the finished list.
 * Failures return false with the reason in the error string, and results appended before a failure
 * stay in the output vector.
 */
#include "BalanceCompare.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace tools {

namespace fs = std::filesystem;

namespace {

// The two-sided 95% point of the normal distribution, used both for the width of the interval and
// as the limit of the test.
constexpr double kZ95 = 1.959963984540054;
// The bootstrap reads its interval off this many sorted means, at indices 100 and 3899, which
// leaves 100 means outside at either end.
constexpr int kResamples = 4000;
// The same report compared twice gives the same intervals.
constexpr uint64_t kBootstrapSeed = 0x5eed;

struct Level {
    std::string outcome;
    double score = 0, length = 0;
    int multiplier = 0;  // reached: 0 when lost or nothing was launched
};

// Levels by player, profile, rate and seed.
using Key = std::array<std::string, 3>;
using Levels = std::map<Key, std::map<std::string, Level>>;

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');)
        cells.push_back(cell);
    // getline yields no cell after a final comma, so "a,b," would give two cells; this adds the
    // empty third.
    if (!line.empty() && line.back() == ',')
        cells.emplace_back();
    return cells;
}

// Cells are found by the header's names, so the order of the columns does not matter and extra
// ones are ignored. Reading stops at the first bad row, with the rows before it already in the
// output map.
bool ReadLevels(const fs::path& report, Levels& out, std::string& error) {
    const fs::path file = report / "levels.csv";
    std::ifstream in(file);
    std::string line;
    // This also consumes the header, and an empty file fails here just like a missing one.
    if (!in || !std::getline(in, line)) {
        error = file.string() + ": cannot be read";
        return false;
    }
    const std::vector<std::string> columns = Cells(line);
    std::map<std::string, size_t> at;
    for (size_t i = 0; i < columns.size(); ++i)
        at[columns[i]] = i;
    // Checked up front because at[] on an unknown name would insert index 0, and the first column
    // would be read in its place.
    for (const char* needed :
         {"player", "profile", "rate", "seed", "outcome", "score", "multiplier", "length"})
        if (!at.count(needed)) {
            error = file.string() + ": expected a column '" + needed + "'";
            return false;
        }
    for (int row = 2; std::getline(in, line); ++row) {
        const std::vector<std::string> c = Cells(line);
        // Rows as wide as the header keep every lookup through the column indices within bounds.
        if (c.size() != columns.size()) {
            error = file.string() + ": line " + std::to_string(row) + ": expected " +
                    std::to_string(columns.size()) + " cells";
            return false;
        }
        Level l;
        l.outcome = c[at["outcome"]];
        // stod and stoi throw when there is no number or it is out of range; the catch turns both
        // into a message with the line.
        try {
            l.score = std::stod(c[at["score"]]);
            l.length = std::stod(c[at["length"]]);
            // The multiplier cell is only parsed for a level that ended; any other outcome counts
            // as 0 whatever the cell holds.
            l.multiplier = l.outcome == "ended" ? std::stoi(c[at["multiplier"]]) : 0;
        } catch (const std::exception&) {
            error = file.string() + ": line " + std::to_string(row) + ": expected numbers";
            return false;
        }
        // Seeds stay text, since they are only matched and never calculated with. A second row
        // with the same group and seed replaces the first.
        out[{c[at["player"]], c[at["profile"]], c[at["rate"]]}][c[at["seed"]]] = l;
    }
    return true;
}

// A share under each folder, held to a two-proportion z-test.
void CompareShares(double hitsA, double hitsB, double n, MetricDifference& d) {
    // Example: 30 and 40 hits of 50 levels give 60 and 80%. The spread is about 0.089, so the
    // interval runs from about 2.5 to 37.5 points. The pooled share of 0.7 gives a standard error
    // of about 0.092, and 0.2 / 0.092 is about 2.18, above 1.96: a real difference.
    d.a = 100 * hitsA / n;
    d.b = 100 * hitsB / n;
    const double pa = hitsA / n, pb = hitsB / n, pooled = (hitsA + hitsB) / (2 * n);
    const double spread = std::sqrt(pa * (1 - pa) / n + pb * (1 - pb) / n);
    d.low = 100 * (pb - pa - kZ95 * spread);
    d.high = 100 * (pb - pa + kZ95 * spread);
    // The test assumes one common share for both sides, while the interval uses each side's own.
    // Close to the limit the two can therefore disagree.
    const double se = std::sqrt(pooled * (1 - pooled) * 2 / n);
    // The same share on both sides (all or none of the levels included) is no difference.
    d.withinNoise = se == 0 ? pa == pb : std::abs(pb - pa) / se < kZ95;
}

// A mean under each folder; the interval is a bootstrap of the per-seed differences.
void CompareMeans(const std::vector<double>& a, const std::vector<double>& b, MetricDifference& d) {
    // Both lists must be paired by index and must not be empty: with n = 0 the range of the picks
    // below would wrap around. CompareReports turns empty groups away.
    const size_t n = a.size();
    std::vector<double> diff(n);
    for (size_t i = 0; i < n; ++i) {
        // The means are summed up in place, so the MetricDifference has to arrive with a and b at
        // zero.
        d.a += a[i] / n;
        d.b += b[i] / n;
        // Subtracting seed by seed cancels what the seed itself contributes. Scores of 10 and 50
        // against 12 and 52 differ by 2 both times, so the interval is 2 to 2 however far apart
        // the seeds lie.
        diff[i] = b[i] - a[i];
    }
    std::mt19937_64 random(kBootstrapSeed);
    std::uniform_int_distribution<size_t> pick(0, n - 1);
    std::vector<double> means(kResamples);
    // Each resample draws n differences with replacement, so a seed may count several times or not
    // at all.
    for (double& mean : means) {
        double sum = 0;
        for (size_t i = 0; i < n; ++i)
            sum += diff[pick(random)];
        mean = sum / n;
    }
    std::sort(means.begin(), means.end());
    d.low = means[static_cast<size_t>(0.025 * kResamples)];
    d.high = means[static_cast<size_t>(0.975 * kResamples) - 1];
    // An interval that touches zero still counts as noise, so seeds that all scored the same on
    // both sides, with an interval of 0 to 0, do too.
    d.withinNoise = d.low <= 0 && d.high >= 0;
}

// Appends one group's rows in a fixed order: pass rate, score, a share for each multiplier,
// length. Both maps must hold the same seeds, otherwise b.at() throws; the caller has checked
// that.
void CompareGroup(const Key& key, const std::map<std::string, Level>& a,
                  const std::map<std::string, Level>& b, const std::set<int>& multipliers,
                  std::vector<MetricDifference>& out) {
    const double n = static_cast<double>(a.size());
    auto make = [&](const std::string& metric) {
        MetricDifference d;
        d.player = key[0];
        d.profile = key[1];
        d.rate = key[2];
        d.metric = metric;
        d.levels = a.size();
        return d;
    };
    auto count = [](const std::map<std::string, Level>& levels, auto test) {
        return static_cast<double>(std::count_if(levels.begin(), levels.end(),
                                                 [&](const auto& l) { return test(l.second); }));
    };
    MetricDifference pass = make("pass_rate");
    auto passed = [](const Level& l) { return l.outcome == "ended"; };
    CompareShares(count(a, passed), count(b, passed), n, pass);
    out.push_back(pass);
    std::vector<double> scoreA, scoreB, lengthA, lengthB;
    // Walking A's seeds and looking each one up in B gives the paired order that CompareMeans
    // relies on.
    for (const auto& [seed, level] : a) {
        scoreA.push_back(level.score);
        lengthA.push_back(level.length);
        scoreB.push_back(b.at(seed).score);
        lengthB.push_back(b.at(seed).length);
    }
    MetricDifference score = make("score");
    CompareMeans(scoreA, scoreB, score);
    out.push_back(score);
    // The set covers both reports, so a group may have no hits for a multiplier on either side;
    // that row comes out as 0 against 0, within noise. Lost levels appear under x0.
    for (int m : multipliers) {
        MetricDifference share = make("share_x" + std::to_string(m));
        auto reached = [m](const Level& l) { return l.multiplier == m; };
        CompareShares(count(a, reached), count(b, reached), n, share);
        out.push_back(share);
    }
    MetricDifference length = make("length");
    CompareMeans(lengthA, lengthB, length);
    out.push_back(length);
}

// Three decimals for the CSV and the page; the JSON file gets the unrounded values.
std::string Fixed(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

bool Write(const fs::path& file, const std::string& text, std::string& error) {
    std::ofstream out(file);
    out << text;
    // Closing first flushes the buffer, so a write that only fails at that point is still seen by
    // the check below. A file that could not be opened fails the same check.
    out.close();
    if (out)
        return true;
    error = file.string() + ": cannot be written";
    return false;
}

std::string Csv(const std::vector<MetricDifference>& differences) {
    std::string csv = "player,profile,rate,metric,levels,a,b,difference,low,high,within_noise\n";
    // The cells must keep the order of the header above.
    for (const MetricDifference& d : differences)
        csv += d.player + ',' + d.profile + ',' + d.rate + ',' + d.metric + ',' +
               std::to_string(d.levels) + ',' + Fixed(d.a) + ',' + Fixed(d.b) + ',' +
               Fixed(d.Difference()) + ',' + Fixed(d.low) + ',' + Fixed(d.high) + ',' +
               (d.withinNoise ? "yes" : "no") + '\n';
    return csv;
}

std::string Escape(const std::string& text) {
    std::string out;
    // Each character is looked at once and copied into a new string, so the ampersand of a
    // replacement is not escaped again.
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

std::string Html(const fs::path& out, const std::string& nameA, const std::string& nameB,
                 const std::vector<MetricDifference>& differences) {
    std::string html =
        "<!doctype html><meta charset=utf-8><title>nailrush balance: A/B</title>\n"
        "<style>body{font-family:sans-serif}td,th{padding:2px 8px;text-align:right}"
        ".noise{color:#999}.real{font-weight:bold}img{width:49%}</style>\n"
        "<h1>A: " +
        Escape(nameA) + " &nbsp; B: " + Escape(nameB) +
        "</h1>\n"
        "<p>Differences are B &minus; A with a 95% interval; grey ones are within the noise of "
        "the levels played (pass rate and multiplier shares: two-proportion test; score and "
        "length: bootstrap of the per-seed differences).</p>\n<table><tr><th>player<th>profile"
        "<th>rate<th>metric<th>levels<th>A<th>B<th>B&minus;A<th>95% interval<th></tr>\n";
    for (const MetricDifference& d : differences)
        html += std::string("<tr class=") + (d.withinNoise ? "noise" : "real") + "><td>" +
                d.player + "<td>" + Escape(d.profile) + "<td>" + d.rate + "<td>" + d.metric +
                "<td>" + std::to_string(d.levels) + "<td>" + Fixed(d.a) + "<td>" + Fixed(d.b) +
                "<td>" + Fixed(d.Difference()) + "<td>" + Fixed(d.low) + " .. " + Fixed(d.high) +
                "<td>" + (d.withinNoise ? "within noise" : "difference") + "</tr>\n";
    html += "</table>\n<h2>Plots: A left, B right</h2>\n";
    // Directory order is unspecified; the set sorts the plots by name.
    std::set<std::string> plots;
    std::error_code ec;
    // With the error code, a missing folder gives no entries instead of an exception, and the page
    // simply has no plots. Only A's folder is listed; the same file names are used for B.
    for (const auto& entry : fs::directory_iterator(out / "a", ec))
        if (entry.path().extension() == ".png")
            plots.insert(entry.path().filename().string());
    for (const std::string& png : plots)
        html +=
            "<h3>" + Escape(png) + "</h3><img src=\"a/" + png + "\"> <img src=\"b/" + png + "\">\n";
    return html;
}

}  // namespace

bool CompareReports(const fs::path& a, const fs::path& b, std::vector<MetricDifference>& out,
                    std::string& error) {
    Levels levelsA, levelsB;
    if (!ReadLevels(a, levelsA, error) || !ReadLevels(b, levelsB, error))
        return false;
    // Collected from both reports before any group is compared, so every group gets the same share
    // rows.
    std::set<int> multipliers;
    for (const Levels* levels : {&levelsA, &levelsB})
        for (const auto& [key, group] : *levels)
            for (const auto& [seed, level] : group)
                multipliers.insert(level.multiplier);
    for (const auto& [key, group] : levelsA) {
        auto other = levelsB.find(key);
        // Equal sizes plus every seed of A found in B means the two sets are equal. When the group
        // is missing from B, `same` is already false and the && below keeps the end iterator from
        // being dereferenced.
        bool same = other != levelsB.end() && other->second.size() == group.size();
        for (const auto& [seed, level] : group)
            same = same && other->second.count(seed);
        if (!same || group.empty()) {
            error = "the reports did not play the same levels for " + key[0] + " " + key[1] +
                    " at " + key[2] + " fps";
            return false;
        }
        CompareGroup(key, group, other->second, multipliers, out);
    }
    return true;
}

bool WriteComparison(const fs::path& out, const std::string& nameA, const std::string& nameB,
                     const std::vector<MetricDifference>& differences, std::string& error) {
    nlohmann::json doc = {{"a", nameA}, {"b", nameB}, {"differences", nlohmann::json::array()}};
    for (const MetricDifference& d : differences)
        doc["differences"].push_back({{"player", d.player},
                                      {"profile", d.profile},
                                      {"rate", d.rate},
                                      {"metric", d.metric},
                                      {"levels", d.levels},
                                      {"a", d.a},
                                      {"b", d.b},
                                      {"difference", d.Difference()},
                                      {"low", d.low},
                                      {"high", d.high},
                                      {"within_noise", d.withinNoise}});
    // The first file that fails stops the rest, and those written before it stay on disk.
    return Write(out / "compare.csv", Csv(differences), error) &&
           Write(out / "compare.json", doc.dump(2) + "\n", error) &&
           Write(out / "compare.html", Html(out, nameA, nameB, differences), error);
}

}  // namespace tools
