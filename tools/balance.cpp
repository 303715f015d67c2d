// nailrush-balance --out DIR [--levels N] [--frame-dt S] [--frame-jitter S] [--seed N] [--level N]
//                  [--jobs N] [--profiles FILE] [--hands FILE] [--assets DIR]
//                  [--no-plots] [--python PATH]
// nailrush-balance --write-hands DIR [--levels N] [--seed N] [--hands FILE]
// nailrush-balance --curve LEVELS --out DIR [--levels N] [--frame-dt S] [--seed N] [--jobs N]
//                  [--profiles FILE] [--goals FILE] [--assets DIR] [--no-plots] [--python PATH]
// nailrush-balance --compare DIR_A DIR_B --out DIR [the first form's options]
// Plays the shipped level N times for every player: each profile of the built-in player and
// each kind of scripted human hands (played from its generated --input script, not by the
// bot), at 30, 60 and 120 frames per second and at --frame-dt (with --frame-jitter) when that
// is another rate, headless, in parallel worker processes. Every group plays seeds SEED to
// SEED + N - 1, so the groups of one player differ only by the frame rate. Writes into DIR:
// levels.csv (one row per level played), summary.csv and summary.json (per player and frame
// rate), then runs tools/balance/plots.py for the PNG plots and index.html. With
// --write-hands, writes the scripts of every kind of hands for those seeds instead. With
// --compare, plays it all under each of two asset folders (reports in DIR/a and DIR/b) and
// writes their differences (BalanceCompare.h) as DIR/compare.csv, .json and .html. Each
// --recordings DIR adds a player: the recorded sessions in DIR (BalanceRecordings.h). With
// --curve ("1-30,40"), plays each of those levels N times for every profile at --frame-dt only
// and writes the per-level report of CurveReport.h, judged against the goals file.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "BalanceCompare.h"
#include "BalanceRecordings.h"
#include "balance/CurveReport.h"
#include "engine/core/Log.h"
#include "engine/data/LevelList.h"
#include "game/autoplay/HandsFile.h"
#include "game/autoplay/LevelRun.h"
#include "game/autoplay/PlayerProfile.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using game::LevelStats;
using nlohmann::json;

struct Options {
    fs::path out;
    int levels = 50;
    float frame = 1 / 60.0f;
    float jitter = 0;
    uint64_t seed = 1;
    int level = 1;  // of the level list; every group plays this one
    int jobs = 0;
    std::string profiles = NAILRUSH_BALANCE_PROFILES;
    std::string hands = NAILRUSH_BALANCE_HANDS;
    std::string assets = NAILRUSH_ASSETS;
    bool plots = true;
    std::string python;
    fs::path writeHands;
    std::string curve;  // the levels of a per-level report, as given
    std::vector<int> curveLevels;
    std::string goals = NAILRUSH_BALANCE_GOALS;
    std::array<std::string, 2> compare;   // two asset folders, or none
    std::vector<std::string> recordings;  // folders of recorded sessions, a player each
};

// Who plays: the built-in player under a profile, or scripted hands.
struct Players {
    std::vector<game::PlayerProfile> profiles;
    std::vector<game::HandsKind> hands;
    std::vector<tools::RecordedPlayer> recorded;  // after the hands
    size_t Count() const { return profiles.size() + hands.size() + recorded.size(); }
    bool IsHands(size_t player) const { return player >= profiles.size() && !IsRecorded(player); }
    bool IsRecorded(size_t player) const { return player >= profiles.size() + hands.size(); }
    const tools::RecordedPlayer& Recorded(size_t player) const {
        return recorded[player - profiles.size() - hands.size()];
    }
    const char* Kind(size_t player) const {
        return IsRecorded(player) ? "recorded" : IsHands(player) ? "hands" : "bot";
    }
    const std::string& Name(size_t player) const {
        return IsRecorded(player) ? Recorded(player).name
               : IsHands(player)  ? hands[player - profiles.size()].name
                                  : profiles[player].name;
    }
};

// One level to play: by whom, at which rate, with which seed.
struct Job {
    size_t player = 0;
    float frame = 0;
    float jitter = 0;
    uint64_t seed = 0;
    size_t recording = 0;  // of a recorded player
    int level = 1;
};

struct Result {
    Job job;
    LevelStats stats;
};

int Usage(const std::string& problem) {
    std::fprintf(
        stderr,
        "nailrush-balance: %s\n"
        "usage: nailrush-balance --out DIR [--levels N] [--frame-dt S] "
        "[--frame-jitter S] [--seed N] [--level N] [--jobs N] [--profiles FILE] [--hands FILE] "
        "[--assets DIR] [--recordings DIR]... [--no-plots] [--python PATH]\n"
        "       nailrush-balance --write-hands DIR [--levels N] [--seed N] "
        "[--hands FILE]\n"
        "       nailrush-balance --curve LEVELS --out DIR [--levels N] [--frame-dt S] "
        "[--seed N] [--jobs N] [--profiles FILE] [--goals FILE] [--assets DIR] [--no-plots] "
        "[--python PATH]\n"
        "       nailrush-balance --compare DIR_A DIR_B --out DIR [options as above]\n",
        problem.c_str());
    return 2;
}

bool Number(const std::string& text, double low, double high, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == 0 && std::isfinite(out) && out >= low && out <= high;
}

// 0 when the options are fine, else the exit code.
int Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= argc)
                return false;
            v = argv[++i];
            return true;
        };
        std::string v;
        double n = 0;
        if (arg == "--no-plots") {
            o.plots = false;
        } else if (arg == "--compare") {
            if (!value(o.compare[0]) || !value(o.compare[1]))
                return Usage("--compare needs two asset folders");
        } else if (!value(v)) {
            return Usage("unknown option or missing value: " + arg);
        } else if (arg == "--out") {
            o.out = v;
        } else if (arg == "--levels" && Number(v, 1, 100000, n)) {
            o.levels = static_cast<int>(n);
        } else if (arg == "--frame-dt" && Number(v, 0.001, 0.25, n)) {
            o.frame = static_cast<float>(n);
        } else if (arg == "--frame-jitter" && Number(v, 0, 0.25, n)) {
            o.jitter = static_cast<float>(n);
        } else if (arg == "--seed" && Number(v, 0, 1e15, n)) {
            o.seed = static_cast<uint64_t>(n);
        } else if (arg == "--level" && Number(v, 1, engine::data::kMaxLevel, n) &&
                   n == static_cast<int>(n)) {
            o.level = static_cast<int>(n);
        } else if (arg == "--jobs" && Number(v, 1, 256, n)) {
            o.jobs = static_cast<int>(n);
        } else if (arg == "--profiles") {
            o.profiles = v;
        } else if (arg == "--assets") {
            o.assets = v;
        } else if (arg == "--hands") {
            o.hands = v;
        } else if (arg == "--write-hands") {
            o.writeHands = v;
        } else if (arg == "--python") {
            o.python = v;
        } else if (arg == "--curve" &&
                   balance::ParseLevels(v, engine::data::kMaxLevel, o.curveLevels)) {
            o.curve = v;
        } else if (arg == "--goals") {
            o.goals = v;
        } else if (arg == "--recordings") {
            o.recordings.push_back(v);
        } else {
            return Usage("bad value for " + arg + ": '" + v + "'");
        }
    }
    if (o.out.empty() == o.writeHands.empty())
        return Usage("one of --out DIR and --write-hands DIR is required");
    if (!o.curve.empty() && o.out.empty())
        return Usage("--curve needs --out DIR");
    if (!o.compare[0].empty() && !o.writeHands.empty())
        return Usage("--compare writes a report: give --out DIR, not --write-hands");
    if (!o.curve.empty() && !o.compare[0].empty())
        return Usage("--curve and --compare do not go together");
    if (o.jitter >= o.frame)
        return Usage("--frame-jitter must stay below --frame-dt");
    if (o.jobs == 0)
        o.jobs = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    return 0;
}

// The rates every player is played at: 30, 60 and 120 fps, and the chosen one when it is
// another (or jittered).
std::vector<std::pair<float, float>> Rates(const Options& o) {
    std::vector<std::pair<float, float>> rates = {{1 / 30.0f, 0}, {1 / 60.0f, 0}, {1 / 120.0f, 0}};
    if (std::find(rates.begin(), rates.end(), std::make_pair(o.frame, o.jitter)) == rates.end())
        rates.push_back({o.frame, o.jitter});
    return rates;
}

std::vector<Job> Plan(const Options& o, const Players& players) {
    std::vector<Job> jobs;
    if (!o.curveLevels.empty()) {
        // Every level by every profile of the built-in player, at the one rate.
        for (int level : o.curveLevels)
            for (size_t p = 0; p < players.profiles.size(); ++p)
                for (int i = 0; i < o.levels; ++i) {
                    Job job{p, o.frame, o.jitter, o.seed + i};
                    job.level = level;
                    jobs.push_back(job);
                }
        return jobs;
    }
    for (size_t p = 0; p < players.Count(); ++p) {
        // A recording plays once, at the rate and with the seed it was made with.
        if (players.IsRecorded(p)) {
            const auto& recordings = players.Recorded(p).recordings;
            for (size_t r = 0; r < recordings.size(); ++r)
                jobs.push_back(
                    {p, recordings[r].frame, recordings[r].jitter, recordings[r].seed, r, o.level});
            continue;
        }
        for (auto [frame, jitter] : Rates(o))
            for (int i = 0; i < o.levels; ++i)
                jobs.push_back({p, frame, jitter, o.seed + i, 0, o.level});
    }
    return jobs;
}

// "60", or "60~0.004" for frames jittered by up to 4 ms.
std::string RateName(float frame, float jitter) {
    std::ostringstream name;
    name << std::lround(1 / frame);
    if (jitter > 0)
        name << '~' << jitter;
    return name.str();
}

// Fields of a level's row, in the order of the CSV header.
const char* kColumns =
    "player,profile,rate,fps,jitter,seed,level,outcome,score,cashed,coins,good,failed,missed,safe,"
    "strikes,bounces,bounce_budget,multiplier,platform,platforms,leader_x,leader_resting,"
    "launched,lead_speed,launch_force,length,part_one,part_two,releases,good_releases,"
    "double_verdicts,zero_force,row_price,row_multipliers,blocks";

std::string Row(const Result& r, const Players& players) {
    const LevelStats& s = r.stats;
    std::ostringstream row;
    row << players.Kind(r.job.player) << ',' << players.Name(r.job.player) << ','
        << RateName(r.job.frame, r.job.jitter) << ',' << std::lround(1 / r.job.frame) << ','
        << r.job.jitter << ',' << r.job.seed << ',' << r.job.level << ','
        << game::OutcomeName(s.outcome) << ',' << s.score << ',' << s.cashed << ',' << s.coins
        << ',' << s.good << ',' << s.failed << ',' << s.missed << ',' << s.safe << ',' << s.strikes
        << ',' << s.bounces << ',' << s.bounceBudget << ',' << s.multiplier << ',' << s.platform
        << ',' << s.platforms << ',' << s.leaderX << ',' << s.leaderResting << ',' << s.launched
        << ',' << s.leadSpeed << ',' << s.launchForce << ',' << s.length << ',' << s.partOne << ','
        << s.partTwo << ',' << s.releases << ',' << s.goodReleases << ',' << s.doubleVerdicts << ','
        << s.zeroForce << ',' << s.rowPrice << ',';
    for (size_t i = 0; i < s.rowMultipliers.size(); ++i)
        row << (i ? ";" : "") << s.rowMultipliers[i];
    row << ',';
    for (size_t i = 0; i < s.blocks.size(); ++i)
        row << (i ? ";" : "") << s.blocks[i];
    return row.str();
}

// Plays every job whose index is `worker` modulo `workers`, one row per line into `file`.
void Work(const Options& o, const Players& players, const std::vector<Job>& jobs, int worker,
          int workers, const fs::path& file) {
    // The game's info lines (level ends, coin totals) are not this tool's output.
    engine::Log::AddSink([](engine::LogLevel level, const std::string& text) {
        if (level != engine::LogLevel::Info)
            engine::Log::WriteToStderr(level, text);
    });
    std::ofstream out(file);
    for (size_t i = worker; i < jobs.size(); i += workers) {
        game::RunSettings s;
        s.assets = o.assets;
        s.seed = jobs[i].seed;
        s.level = jobs[i].level;
        s.frame = jobs[i].frame;
        s.jitter = jobs[i].jitter;
        const size_t p = jobs[i].player;
        if (players.IsRecorded(p)) {
            const tools::Recording& recording = players.Recorded(p).recordings[jobs[i].recording];
            s.script = recording.actions;
            s.frameDeltas = recording.deltas;
        } else if (players.IsHands(p))
            s.script = game::HumanHands(players.hands[p - players.profiles.size()], s.seed)
                           .Script(s.maxSeconds);
        else
            s.style = players.profiles[p].style;
        Result r{jobs[i], game::PlayLevel(s)};
        out << i << ' ' << Row(r, players) << '\n';
        out.flush();
    }
}

// Forks the workers and gathers their rows in job order. False if a worker failed.
bool RunAll(const Options& o, const Players& players, const std::vector<Job>& jobs,
            std::vector<std::string>& rows) {
    const int workers = std::min<int>(o.jobs, static_cast<int>(jobs.size()));
    std::vector<pid_t> pids;
    std::vector<fs::path> files;
    for (int w = 0; w < workers; ++w) {
        files.push_back(o.out / (".worker-" + std::to_string(w) + ".txt"));
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid < 0) {
            std::perror("nailrush-balance: fork");
            return false;
        }
        if (pid == 0) {
            Work(o, players, jobs, w, workers, files.back());
            std::fflush(nullptr);
            _exit(0);
        }
        pids.push_back(pid);
    }
    bool ok = true;
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    rows.assign(jobs.size(), "");
    for (const fs::path& file : files) {
        std::ifstream in(file);
        size_t index = 0;
        std::string row;
        while (in >> index && std::getline(in >> std::ws, row))
            if (index < rows.size())
                rows[index] = row;
        fs::remove(file);
    }
    for (const std::string& row : rows)
        ok = ok && !row.empty();
    return ok;
}

std::vector<std::string> Split(const std::string& row) {
    std::vector<std::string> cells;
    std::stringstream in(row);
    for (std::string cell; std::getline(in, cell, ',');)
        cells.push_back(cell);
    if (!row.empty() && row.back() == ',')
        cells.emplace_back();
    return cells;
}

struct Table {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    size_t Col(const std::string& name) const {
        return std::find(columns.begin(), columns.end(), name) - columns.begin();
    }
    double Number(const std::vector<std::string>& row, const std::string& name) const {
        return std::stod(row[Col(name)]);
    }
};

// The multipliers of the row of platforms, as every level saw it.
std::set<int> RowMultipliers(const Table& t) {
    std::set<int> multipliers;
    for (const auto& row : t.rows) {
        std::stringstream cell(row[t.Col("row_multipliers")]);
        for (std::string m; std::getline(cell, m, ';');)
            multipliers.insert(std::stoi(m));
    }
    return multipliers;
}

double Percent(double part, double whole) {
    return whole > 0 ? 100 * part / whole : 0;
}

// Whether two levels laid the same track: the same blocks in the same order, one more or less
// at the end allowed (the timer may run out a frame either side of a block).
bool SameTrack(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    if (a.compare(0, n, b, 0, n) != 0)
        return false;
    const std::string& longer = a.size() > b.size() ? a : b;
    if (longer.size() == n)
        return true;
    return (n == 0 || longer[n] == ';') && longer.find(';', n + 1) == std::string::npos;
}

// Means, spreads, counts and rates of one group of levels (one player at one rate). `track`
// holds, by seed, the track of the first level played with that seed.
json Summarise(const Table& t, const std::vector<size_t>& levels, const std::set<int>& multipliers,
               const std::map<std::string, std::string>& track) {
    json s;
    s["levels"] = levels.size();
    std::map<std::string, int> outcomes, reached;
    double sums[4] = {};
    const char* summed[4] = {"releases", "good_releases", "double_verdicts", "zero_force"};
    int rhythm = 0, affordable = 0, doubledLevels = 0, big = 0, sameTrack = 0;
    // The big multipliers: the row's two best platforms.
    const int bigFrom = multipliers.size() >= 2 ? *std::next(multipliers.rbegin()) : 1 << 30;
    for (size_t i : levels) {
        const auto& l = t.rows[i];
        const std::string outcome = l[t.Col("outcome")];
        ++outcomes[outcome];
        const int m = outcome == "ended" ? static_cast<int>(t.Number(l, "multiplier")) : 0;
        ++reached[std::to_string(m)];
        big += m >= bigFrom;
        // Lost on the springs of part two (no other part can lose); of those, the ones whose
        // score could have paid every spring once were lost by striking a spring again.
        const bool rhythmLoss = outcome == "lost" && t.Number(l, "part_one") > 0;
        rhythm += rhythmLoss;
        affordable += rhythmLoss && t.Number(l, "score") > t.Number(l, "row_price");
        doubledLevels += t.Number(l, "double_verdicts") > 0;
        sameTrack += SameTrack(l[t.Col("blocks")], track.at(l[t.Col("seed")]));
        for (int k = 0; k < 4; ++k)
            sums[k] += t.Number(l, summed[k]);
    }
    const double n = static_cast<double>(levels.size());
    s["outcomes"] = outcomes;
    json shares;
    for (int m : multipliers)
        shares[std::to_string(m)] = Percent(reached[std::to_string(m)], n);
    shares["0"] = Percent(reached["0"], n);
    s["multiplier_shares"] = shares;  // % of the levels played; 0: lost, or no coin launched
    for (int k = 0; k < 4; ++k)
        s["total"][summed[k]] = sums[k];
    s["rates"] = {{"good_strikes", Percent(sums[1], sums[0])},
                  {"losses", Percent(outcomes["lost"], n)},
                  {"rhythm_losses", Percent(rhythm, n)},
                  {"big_multipliers", Percent(big, n)},
                  {"levels_with_double_verdicts", Percent(doubledLevels, n)},
                  {"same_track", Percent(sameTrack, n)}};
    s["rhythm_losses"] = rhythm;
    s["affordable_losses"] = affordable;
    s["big_multipliers_from"] = bigFrom;
    for (const char* name : {"score", "cashed", "coins", "good", "failed", "missed", "safe",
                             "strikes", "bounces", "multiplier", "launched", "lead_speed", "length",
                             "releases", "double_verdicts", "zero_force"}) {
        std::vector<double> v;
        for (size_t i : levels)
            v.push_back(t.Number(t.rows[i], name));
        double mean = 0;
        for (double x : v)
            mean += x;
        mean = v.empty() ? 0 : mean / v.size();
        double var = 0;
        for (double x : v)
            var += (x - mean) * (x - mean);
        std::sort(v.begin(), v.end());
        s["mean"][name] = mean;
        s["sd"][name] = v.size() > 1 ? std::sqrt(var / (v.size() - 1)) : 0.0;
        s["median"][name] = v.empty() ? 0 : v[v.size() / 2];
    }
    return s;
}

bool Write(const fs::path& file, const std::string& text) {
    std::ofstream out(file);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "nailrush-balance: %s: cannot be written\n", file.c_str());
        return false;
    }
    return true;
}

// summary.csv's columns after player, profile and rate.
const char* kSummaryColumns =
    "levels,ended,lost,stuck,loss_rate,rhythm_losses,affordable_losses,good_strike_rate,releases,"
    "double_verdicts,zero_force,score,coins,good,failed,missed,bounces,multiplier,"
    "big_multipliers,length,same_track";

std::string SummaryLine(const json& s, const std::set<int>& multipliers) {
    auto count = [&](const char* outcome) {
        return s["outcomes"].contains(outcome) ? s["outcomes"][outcome].get<int>() : 0;
    };
    std::ostringstream line;
    line << s["levels"].get<int>() << ',' << count("ended") << ',' << count("lost") << ','
         << count("stuck") << ',' << s["rates"]["losses"].get<double>() << ','
         << s["rhythm_losses"].get<int>() << ',' << s["affordable_losses"].get<int>() << ','
         << s["rates"]["good_strikes"].get<double>() << ',' << s["total"]["releases"].get<double>()
         << ',' << s["total"]["double_verdicts"].get<double>() << ','
         << s["total"]["zero_force"].get<double>();
    for (const char* m : {"score", "coins", "good", "failed", "missed", "bounces", "multiplier"})
        line << ',' << s["mean"][m].get<double>();
    line << ',' << s["rates"]["big_multipliers"].get<double>() << ','
         << s["mean"]["length"].get<double>() << ',' << s["rates"]["same_track"].get<double>();
    for (int m : multipliers)
        line << ',' << s["multiplier_shares"][std::to_string(m)].get<double>();
    line << ',' << s["multiplier_shares"]["0"].get<double>();
    return line.str();
}

bool WriteReport(const Options& o, const Players& players, const std::vector<std::string>& rows) {
    std::string csv = std::string(kColumns) + "\n";
    Table t{Split(kColumns), {}};
    for (const std::string& row : rows) {
        csv += row + "\n";
        t.rows.push_back(Split(row));
    }
    const std::set<int> multipliers = RowMultipliers(t);
    std::map<std::string, std::string> track;  // by seed, the first level's
    for (const auto& r : t.rows)
        track.emplace(r[t.Col("seed")], r[t.Col("blocks")]);
    // Groups in the order they were played: player by player, rate by rate.
    std::vector<std::array<std::string, 3>> order;
    std::map<std::array<std::string, 3>, std::vector<size_t>> groups;
    for (size_t i = 0; i < t.rows.size(); ++i) {
        const auto& r = t.rows[i];
        std::array<std::string, 3> key{r[t.Col("player")], r[t.Col("profile")], r[t.Col("rate")]};
        if (!groups.count(key))
            order.push_back(key);
        groups[key].push_back(i);
    }
    json summary;
    summary["settings"] = {{"levels", o.levels},
                           {"fps", 1 / o.frame},
                           {"jitter", o.jitter},
                           {"seed", o.seed},
                           {"level", o.level}};
    std::string table = std::string("player,profile,rate,") + kSummaryColumns;
    for (int m : multipliers)
        table += ",share_x" + std::to_string(m);
    table += ",share_none\n";
    for (const auto& key : order) {
        json s = Summarise(t, groups[key], multipliers, track);
        summary[key[0]][key[1]][key[2]] = s;
        table += key[0] + ',' + key[1] + ',' + key[2] + ',' + SummaryLine(s, multipliers) + "\n";
    }
    json names = json::array();
    for (size_t p = 0; p < players.Count(); ++p) {
        json player = {{"player", players.Kind(p)}, {"profile", players.Name(p)}};
        if (!players.IsHands(p) && !players.IsRecorded(p) && !players.profiles[p].fittedTo.empty())
            player["fitted_to"] = players.profiles[p].fittedTo;
        names.push_back(player);
    }
    summary["players"] = names;
    json rates = json::array();
    for (auto [frame, jitter] : Rates(o))
        rates.push_back(RateName(frame, jitter));
    summary["rates"] = rates;
    summary["platform_multipliers"] = multipliers;
    return Write(o.out / "levels.csv", csv) && Write(o.out / "summary.csv", table) &&
           Write(o.out / "summary.json", summary.dump(2) + "\n");
}

// Runs the plotting script with its arguments as given (no shell in between).
bool Plot(const Options& o, std::string script) {
    std::string python = o.python;
    if (python.empty())
        python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    std::string out = o.out.string();
    char* args[] = {python.data(), script.data(), out.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, python.c_str(), nullptr, nullptr, args, environ) != 0) {
        std::fprintf(stderr, "nailrush-balance: cannot run %s\n", python.c_str());
        return false;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "nailrush-balance: %s failed (python3-matplotlib installed?)\n",
                     script.c_str());
        return false;
    }
    return true;
}

// The per-level report: levels.csv as the other report has it, and the files of CurveReport.h.
bool WriteCurve(const Options& o, const Players& players, const std::vector<game::CurveGoal>& goals,
                const std::vector<std::string>& rows) {
    std::string csv = std::string(kColumns) + "\n";
    Table t{Split(kColumns), {}};
    std::vector<balance::CurvePlay> plays;
    for (const std::string& row : rows) {
        csv += row + "\n";
        const std::vector<std::string> r = Split(row);
        plays.push_back({static_cast<int>(t.Number(r, "level")), r[t.Col("profile")],
                         r[t.Col("outcome")] == "ended", t.Number(r, "score"), t.Number(r, "coins"),
                         t.Number(r, "length")});
    }
    std::vector<std::string> names;
    for (const game::PlayerProfile& p : players.profiles)
        names.push_back(p.name);
    const json settings = {{"curve", o.curve},
                           {"plays", o.levels},
                           {"seed", o.seed},
                           {"fps", std::lround(1 / o.frame)},
                           {"jitter", o.jitter}};
    return Write(o.out / "levels.csv", csv) &&
           balance::WriteCurveReport(o.out, names, balance::SumUp(plays), goals, settings);
}

// Every goal names profiles there are.
bool GoalsConsistent(const Options& o, const Players& players,
                     const std::vector<game::CurveGoal>& goals, std::string& error) {
    for (const game::CurveGoal& g : goals)
        for (const std::string& name : g.profiles)
            if (std::none_of(players.profiles.begin(), players.profiles.end(),
                             [&](const game::PlayerProfile& p) { return p.name == name; })) {
                error = o.goals + ": goal '" + g.name + "' names profile '" + name + "', which " +
                        o.profiles + " does not have";
                return false;
            }
    return true;
}

// Every player's name names one player, and a profile fitted to hands names hands there are.
bool Consistent(const Options& o, const Players& players, std::string& error) {
    std::set<std::string> names;
    for (size_t p = 0; p < players.Count(); ++p)
        if (!names.insert(players.Name(p)).second) {
            error = "'" + players.Name(p) + "' names two players (profiles: " + o.profiles +
                    ", hands: " + o.hands + ", or a folder of --recordings)";
            return false;
        }
    for (const game::PlayerProfile& p : players.profiles)
        if (!p.fittedTo.empty() &&
            std::none_of(players.hands.begin(), players.hands.end(),
                         [&](const game::HandsKind& k) { return k.name == p.fittedTo; })) {
            error = o.profiles + ": profile '" + p.name + "' is fitted to '" + p.fittedTo +
                    "', which " + o.hands + " does not have";
            return false;
        }
    return true;
}

// The --input scripts of every kind of hands, one per seed of the run, for the game itself to
// play: `nailrush --headless --input DIR/steady-hands-1.txt`.
int WriteHands(const Options& o, const std::vector<game::HandsKind>& kinds) {
    std::error_code ec;
    fs::create_directories(o.writeHands, ec);
    if (ec) {
        std::fprintf(stderr, "nailrush-balance: %s: %s\n", o.writeHands.c_str(),
                     ec.message().c_str());
        return 1;
    }
    const double seconds = game::RunSettings{}.maxSeconds;
    for (const game::HandsKind& kind : kinds)
        for (int i = 0; i < o.levels; ++i) {
            const uint64_t seed = o.seed + i;
            const std::string text = game::FormatHandsScript(
                game::HumanHands(kind, seed).Script(seconds), seed, kind.name);
            if (!Write(o.writeHands / (kind.name + "-" + std::to_string(seed) + ".txt"), text))
                return 1;
        }
    std::printf("nailrush-balance: %zu scripts in %s\n", kinds.size() * o.levels,
                o.writeHands.c_str());
    return 0;
}

// Plays every job and writes the report into o.out; 0, or the exit code.
int Report(const Options& o, const Players& players) {
    std::string error;
    std::vector<game::CurveGoal> goals;
    if (!o.curve.empty() && (!game::LoadCurveGoals(o.goals, goals, error) ||
                             !GoalsConsistent(o, players, goals, error))) {
        std::fprintf(stderr, "nailrush-balance: %s\n", error.c_str());
        return 1;
    }
    std::error_code ec;
    fs::create_directories(o.out, ec);
    if (ec) {
        std::fprintf(stderr, "nailrush-balance: %s: %s\n", o.out.c_str(), ec.message().c_str());
        return 1;
    }
    // The game's settings and reports stay out of the player's own folders.
    const fs::path sandbox = o.out / ".user";
    fs::create_directories(sandbox, ec);
    setenv("NAILRUSH_DATA_DIR", sandbox.c_str(), 1);
    setenv("NAILRUSH_CONFIG_DIR", sandbox.c_str(), 1);

    const std::vector<Job> jobs = Plan(o, players);
    std::vector<std::string> rows;
    const bool played = RunAll(o, players, jobs, rows);
    fs::remove_all(sandbox, ec);
    if (!played) {
        std::fprintf(stderr, "nailrush-balance: a worker failed; no report written\n");
        return 1;
    }
    if (!o.curve.empty()) {
        if (!WriteCurve(o, players, goals, rows) ||
            (o.plots && !Plot(o, NAILRUSH_BALANCE_CURVE_PLOTS)))
            return 1;
        std::printf("nailrush-balance: %zu levels, report in %s\n", jobs.size(),
                    (o.out / "curve.md").c_str());
        return 0;
    }
    if (!WriteReport(o, players, rows))
        return 1;
    if (o.plots && !Plot(o, NAILRUSH_BALANCE_PLOTS))
        return 1;
    std::printf("nailrush-balance: %zu levels, report in %s\n", jobs.size(),
                (o.out / (o.plots ? "index.html" : "summary.csv")).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (int code = Parse(argc, argv, o))
        return code;
    Players players;
    std::string error;
    if (!game::LoadHandsKinds(o.hands, players.hands, error) ||
        (o.writeHands.empty() && !game::LoadPlayerProfiles(o.profiles, players.profiles, error))) {
        std::fprintf(stderr, "nailrush-balance: %s\n", error.c_str());
        return 1;
    }
    if (!o.writeHands.empty())
        return WriteHands(o, players.hands);
    for (const std::string& folder : o.recordings)
        if (!tools::LoadRecordings(folder, players.recorded.emplace_back(), error)) {
            std::fprintf(stderr, "nailrush-balance: %s\n", error.c_str());
            return 1;
        }
    if (!Consistent(o, players, error))
        return Usage(error);
    if (o.compare[0].empty())
        return Report(o, players);
    // The same seeds, players and rates under each folder; then what differs between them.
    for (int side = 0; side < 2; ++side) {
        Options one = o;
        one.assets = o.compare[side];
        one.out = o.out / (side == 0 ? "a" : "b");
        if (int code = Report(one, players))
            return code;
    }
    std::vector<tools::MetricDifference> differences;
    if (!tools::CompareReports(o.out / "a", o.out / "b", differences, error) ||
        !tools::WriteComparison(o.out, o.compare[0], o.compare[1], differences, error)) {
        std::fprintf(stderr, "nailrush-balance: %s\n", error.c_str());
        return 1;
    }
    const auto real =
        std::count_if(differences.begin(), differences.end(),
                      [](const tools::MetricDifference& d) { return !d.withinNoise; });
    std::printf("nailrush-balance: %td of %zu differences beyond noise, comparison in %s\n", real,
                differences.size(), (o.out / "compare.html").c_str());
    return 0;
}
