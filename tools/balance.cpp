// nailrush-balance --out DIR [--levels N] [--frame-dt S] [--frame-jitter S] [--seed N]
//                  [--jobs N] [--profiles FILE] [--assets DIR] [--fps-profile NAME]
//                  [--no-plots] [--python PATH]
// Plays the shipped level N times with each player profile at the chosen frame rate, and N
// times with one profile at 30, 60 and 120 frames per second, headless, in parallel worker
// processes. Writes into DIR: levels.csv (one row per level played), summary.csv and
// summary.json (per profile and per frame rate), then runs tools/balance/plots.py for the PNG
// plots and index.html. Runs are deterministic: level i of a profile uses seed SEED + i.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

#include "engine/core/Log.h"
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
    int jobs = 0;
    std::string profiles = NAILRUSH_BALANCE_PROFILES;
    std::string assets = NAILRUSH_ASSETS;
    std::string fpsProfile = "average";
    bool plots = true;
    std::string python;
};

// One level to play: which group it belongs to, with which profile, at which rate.
struct Job {
    std::string group;  // "profiles" or "framerate"
    size_t profile = 0;
    float frame = 0;
    float jitter = 0;
    uint64_t seed = 0;
};

struct Result {
    Job job;
    LevelStats stats;
};

int Usage(const std::string& problem) {
    std::fprintf(stderr,
                 "nailrush-balance: %s\n"
                 "usage: nailrush-balance --out DIR [--levels N] [--frame-dt S] "
                 "[--frame-jitter S] [--seed N] [--jobs N] [--profiles FILE] [--assets DIR] "
                 "[--fps-profile NAME] [--no-plots] [--python PATH]\n",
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
        } else if (arg == "--jobs" && Number(v, 1, 256, n)) {
            o.jobs = static_cast<int>(n);
        } else if (arg == "--profiles") {
            o.profiles = v;
        } else if (arg == "--assets") {
            o.assets = v;
        } else if (arg == "--fps-profile") {
            o.fpsProfile = v;
        } else if (arg == "--python") {
            o.python = v;
        } else {
            return Usage("bad value for " + arg + ": '" + v + "'");
        }
    }
    if (o.out.empty())
        return Usage("--out DIR is required");
    if (o.jitter >= o.frame)
        return Usage("--frame-jitter must stay below --frame-dt");
    if (o.jobs == 0)
        o.jobs = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    return 0;
}

// Whether the profiles' own runs already are the frame-rate group's 60 fps runs.
bool SixtyReused(const Options& o) {
    return o.frame == 1 / 60.0f && o.jitter == 0;
}

std::vector<Job> Plan(const Options& o, size_t profiles, size_t fpsProfile) {
    std::vector<Job> jobs;
    for (size_t p = 0; p < profiles; ++p)
        for (int i = 0; i < o.levels; ++i)
            jobs.push_back({"profiles", p, o.frame, o.jitter, o.seed + i});
    for (float frame : {1 / 30.0f, 1 / 60.0f, 1 / 120.0f})
        if (frame != 1 / 60.0f || !SixtyReused(o))
            for (int i = 0; i < o.levels; ++i)
                jobs.push_back({"framerate", fpsProfile, frame, 0, o.seed + i});
    return jobs;
}

// Fields of a level's row, in the order of the CSV header.
const char* kColumns =
    "group,profile,fps,jitter,seed,outcome,score,cashed,coins,good,failed,missed,safe,strikes,"
    "bounces,bounce_budget,multiplier,platform,platforms,leader_x,leader_resting,launched,"
    "lead_speed,launch_force,length,part_one,part_two,misses_on_hits,row_multipliers";

std::string Row(const Result& r, const std::vector<game::PlayerProfile>& profiles) {
    const LevelStats& s = r.stats;
    std::ostringstream row;
    row << r.job.group << ',' << profiles[r.job.profile].name << ',' << std::lround(1 / r.job.frame)
        << ',' << r.job.jitter << ',' << r.job.seed << ',' << game::OutcomeName(s.outcome) << ','
        << s.score << ',' << s.cashed << ',' << s.coins << ',' << s.good << ',' << s.failed << ','
        << s.missed << ',' << s.safe << ',' << s.strikes << ',' << s.bounces << ','
        << s.bounceBudget << ',' << s.multiplier << ',' << s.platform << ',' << s.platforms << ','
        << s.leaderX << ',' << s.leaderResting << ',' << s.launched << ',' << s.leadSpeed << ','
        << s.launchForce << ',' << s.length << ',' << s.partOne << ',' << s.partTwo << ','
        << s.missesOnHits << ',';
    for (size_t i = 0; i < s.rowMultipliers.size(); ++i)
        row << (i ? ";" : "") << s.rowMultipliers[i];
    return row.str();
}

// Plays every job whose index is `worker` modulo `workers`, one row per line into `file`.
void Work(const Options& o, const std::vector<game::PlayerProfile>& profiles,
          const std::vector<Job>& jobs, int worker, int workers, const fs::path& file) {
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
        s.frame = jobs[i].frame;
        s.jitter = jobs[i].jitter;
        s.style = profiles[jobs[i].profile].style;
        Result r{jobs[i], game::PlayLevel(s)};
        out << i << ' ' << Row(r, profiles) << '\n';
        out.flush();
    }
}

// Forks the workers and gathers their rows in job order. False if a worker failed.
bool RunAll(const Options& o, const std::vector<game::PlayerProfile>& profiles,
            const std::vector<Job>& jobs, std::vector<std::string>& rows) {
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
            Work(o, profiles, jobs, w, workers, files.back());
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

// Means and counts of one group of levels, for summary.csv and summary.json.
json Summarise(const std::vector<std::vector<std::string>>& levels,
               const std::vector<std::string>& columns) {
    auto col = [&](const std::string& name) {
        return std::find(columns.begin(), columns.end(), name) - columns.begin();
    };
    json s;
    s["levels"] = levels.size();
    std::map<std::string, int> outcomes, multipliers, platforms;
    for (const auto& l : levels) {
        ++outcomes[l[col("outcome")]];
        if (l[col("outcome")] == "ended") {
            ++multipliers[l[col("multiplier")]];
            ++platforms[l[col("platform")]];
        }
    }
    s["outcomes"] = outcomes;
    s["multipliers"] = multipliers;
    s["platforms"] = platforms;
    for (const char* name :
         {"score", "cashed", "coins", "good", "failed", "missed", "safe", "strikes", "bounces",
          "multiplier", "launched", "lead_speed", "length", "misses_on_hits"}) {
        std::vector<double> v;
        for (const auto& l : levels)
            v.push_back(std::stod(l[col(name)]));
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

bool WriteReport(const Options& o, const std::vector<game::PlayerProfile>& profiles,
                 const std::vector<std::string>& rows) {
    std::string csv = std::string(kColumns) + "\n";
    for (const std::string& row : rows)
        csv += row + "\n";
    const std::vector<std::string> columns = Split(kColumns);
    std::map<std::pair<std::string, std::string>, std::vector<std::vector<std::string>>> groups;
    for (const std::string& row : rows) {
        std::vector<std::string> cells = Split(row);
        const std::string key = cells[0] == "profiles" ? cells[1] : cells[2];
        groups[{cells[0], key}].push_back(cells);
    }
    json summary;
    summary["settings"] = {{"levels", o.levels},
                           {"fps", 1 / o.frame},
                           {"jitter", o.jitter},
                           {"seed", o.seed},
                           {"fps_profile", o.fpsProfile}};
    std::string table =
        "group,key,levels,ended,lost,stuck,score,coins,good,failed,missed,"
        "bounces,multiplier,length\n";
    for (const auto& [key, levels] : groups) {
        json s = Summarise(levels, columns);
        summary[key.first][key.second] = s;
        auto count = [&](const char* outcome) {
            return s["outcomes"].contains(outcome) ? s["outcomes"][outcome].get<int>() : 0;
        };
        std::ostringstream line;
        line << key.first << ',' << key.second << ',' << levels.size() << ',' << count("ended")
             << ',' << count("lost") << ',' << count("stuck");
        for (const char* m :
             {"score", "coins", "good", "failed", "missed", "bounces", "multiplier", "length"})
            line << ',' << s["mean"][m].get<double>();
        table += line.str() + "\n";
    }
    json order = json::array();
    for (const game::PlayerProfile& p : profiles)
        order.push_back(p.name);
    summary["profile_order"] = order;
    // The row's multipliers, so that a platform no level reached still shows as never reached.
    std::set<int> multipliers;
    for (const std::string& row : rows) {
        std::stringstream cell(Split(row).back());
        for (std::string m; std::getline(cell, m, ';');)
            multipliers.insert(std::stoi(m));
    }
    summary["platform_multipliers"] = multipliers;
    return Write(o.out / "levels.csv", csv) && Write(o.out / "summary.csv", table) &&
           Write(o.out / "summary.json", summary.dump(2) + "\n");
}

// Runs the plotting script with its arguments as given (no shell in between).
bool Plot(const Options& o) {
    std::string python = o.python;
    if (python.empty())
        python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    std::string script = NAILRUSH_BALANCE_PLOTS;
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

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (int code = Parse(argc, argv, o))
        return code;
    std::vector<game::PlayerProfile> profiles;
    std::string error;
    if (!game::LoadPlayerProfiles(o.profiles, profiles, error)) {
        std::fprintf(stderr, "nailrush-balance: %s\n", error.c_str());
        return 1;
    }
    auto fps = std::find_if(profiles.begin(), profiles.end(),
                            [&](const game::PlayerProfile& p) { return p.name == o.fpsProfile; });
    if (fps == profiles.end())
        return Usage("no profile named '" + o.fpsProfile + "' for --fps-profile");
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

    const std::vector<Job> jobs = Plan(o, profiles.size(), fps - profiles.begin());
    std::vector<std::string> rows;
    const bool played = RunAll(o, profiles, jobs, rows);
    fs::remove_all(sandbox, ec);
    if (!played) {
        std::fprintf(stderr, "nailrush-balance: a worker failed; no report written\n");
        return 1;
    }
    if (SixtyReused(o)) {
        const std::string prefix = "profiles," + o.fpsProfile + ",";
        for (size_t i = 0, n = rows.size(); i < n; ++i)
            if (rows[i].rfind(prefix, 0) == 0)
                rows.push_back("framerate" + rows[i].substr(std::string("profiles").size()));
    }
    if (!WriteReport(o, profiles, rows))
        return 1;
    if (o.plots && !Plot(o))
        return 1;
    std::printf("nailrush-balance: %zu levels, report in %s\n", jobs.size(),
                (o.out / (o.plots ? "index.html" : "summary.csv")).c_str());
    return 0;
}
