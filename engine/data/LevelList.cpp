/*
 * Turns a level list document into field overrides and works out which of them apply to a given
 * level number. Load reads the file and hands the parsed document to Parse, which fills the scene,
 * the overrides for every level, one list per level and the rise rules by way of Reader.
 * OverridesFor then joins these, computing the rise values for levels past the last listed one.
 * Parsing goes on after a bad entry, so one load can report several problems.
 */
#include "engine/data/LevelList.h"

#include <algorithm>
#include <cmath>

#include "engine/data/LoadLimits.h"
#include "engine/data/SceneText.h"
#include "engine/data/TemplateLibrary.h"

namespace engine::data {

using nlohmann::json;

namespace {

// Reads the parts of a level list, reporting every problem with its JSON path.
struct Reader {
    LoadErrors& errors;
    // The file an override applies to when it names no template. Parse sets it from the document's
    // scene before it reads any override, as each override copies it.
    std::string scene;
    std::string file;

    // A missing key, another type and an empty string all get the same message, and `out` is left
    // as it was.
    bool Text(const json& at, const std::string& key, const std::string& path, std::string& out) {
        if (!at.contains(key) || !at[key].is_string() || at[key].get<std::string>().empty()) {
            errors.Add(Child(path, key), "expected a non-empty string");
            return false;
        }
        out = at[key].get<std::string>();
        return true;
    }

    bool Number(const json& at, const std::string& key, const std::string& path, double& out) {
        if (!at.contains(key) || !at[key].is_number()) {
            errors.Add(Child(path, key), "expected a number");
            return false;
        }
        out = at[key].get<double>();
        return true;
    }

    // Rise rules pass false for `needsValue`, because their value is computed for each level. The
    // calls to Text stand before `&& ok` so that each key is still checked after an earlier one
    // has failed.
    bool Override(const json& at, const std::string& path, bool needsValue, FieldOverride& o) {
        if (!at.is_object()) {
            errors.Add(path, "expected an override: {\"object\", \"component\", \"field\", ...}");
            return false;
        }
        o.source = file;
        o.sourcePath = path;
        o.file = scene;
        bool ok = true;
        if (at.contains("template")) {
            std::string t;
            ok = Text(at, "template", path, t) && ok;
            o.file = TemplateLibrary::Key(t);
        }
        ok = Text(at, "object", path, o.object) && ok;
        ok = Text(at, "component", path, o.component) && ok;
        ok = Text(at, "field", path, o.field) && ok;
        if (at.contains("index")) {
            const json& i = at["index"];
            // The type test comes first so that the number is only fetched from an integer, and
            // the upper limit is applied before the value is narrowed to int.
            if (!i.is_number_integer() || i.get<long long>() < 0 || i.get<long long>() > 1000) {
                errors.Add(Child(path, "index"), "expected a component index from 0 to 1000");
                ok = false;
            } else {
                o.index = i.get<int>();
            }
        }
        if (needsValue) {
            if (!at.contains("value")) {
                errors.Add(Child(path, "value"), "expected the field's new value");
                ok = false;
            } else {
                o.value = at["value"];
            }
        }
        return ok;
    }

    // The key is optional, so its absence counts as success. A bad entry is reported and left out,
    // while the good ones around it are kept in their order.
    bool Overrides(const json& at, const std::string& key, const std::string& path,
                   std::vector<FieldOverride>& out) {
        if (!at.contains(key))
            return true;
        std::string listPath = Child(path, key);
        if (!at[key].is_array()) {
            errors.Add(listPath, "expected a list of overrides");
            return false;
        }
        bool ok = true;
        for (size_t i = 0; i < at[key].size(); ++i) {
            FieldOverride o;
            if (Override(at[key][i], Child(listPath, i), true, o))
                out.push_back(std::move(o));
            else
                ok = false;
        }
        return ok;
    }

    bool Rise(const json& at, const std::string& path, RiseRule& r) {
        if (!Override(at, path, false, r.target))
            return false;
        // A rise rule has no value key, so the path of its value is that of the rule itself.
        r.target.valuePath = path;
        bool ok = Number(at, "start", path, r.start);
        ok = Number(at, "perLevel", path, r.perLevel) && ok;
        ok = Number(at, "min", path, r.min) && ok;
        ok = Number(at, "max", path, r.max) && ok;
        // ValueAt passes both bounds to std::clamp, which is undefined when the minimum is above
        // the maximum. The comparison is only made once all the numbers have been read.
        if (ok && !(r.min <= r.max)) {
            errors.Add(Child(path, "max"), "expected a maximum at or above the minimum");
            ok = false;
        }
        if (at.contains("integer")) {
            if (at["integer"].is_boolean())
                r.integer = at["integer"].get<bool>();
            else
                ok = (errors.Add(Child(path, "integer"), "expected true or false"), false);
        }
        if (at.contains("wave")) {
            const json& w = at["wave"];
            if (!w.is_array() || w.empty() || w.size() > 100 ||
                !std::all_of(w.begin(), w.end(), [](const json& x) { return x.is_number(); }))
                ok =
                    (errors.Add(Child(path, "wave"), "expected a list of 1 to 100 numbers"), false);
            else
                for (const json& x : w)
                    r.wave.push_back(x.get<double>());
        }
        return ok;
    }
};

// Replaces each mark, so "Wave {level}" becomes "Wave 12" at level 12. The search resumes where
// the digits were put, and digits cannot form a new mark, so the loop ends.
std::string WithLevel(std::string text, int level) {
    const std::string mark = "{level}";
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
        text.replace(at, mark.size(), std::to_string(level));
    return text;
}

}  // namespace

// `start` is the value at the last listed level, and the wave repeats counting from level 1. With
// start 10, perLevel 2, wave [1, -1], max 14 and 5 listed levels, level 7 gives 10 + 2 * 2 = 14,
// plus wave[6 % 2] = 1, so 15, clamped to 14. The level must be at least 1, or the wave index
// would wrap to a huge number.
double RiseRule::ValueAt(int level, int lastListed) const {
    double past = static_cast<double>(level) - lastListed;
    double v = start + perLevel * past;
    if (!wave.empty())
        v += wave[static_cast<size_t>(level - 1) % wave.size()];
    v = std::clamp(v, min, max);
    return integer ? std::floor(v) : v;
}

bool LevelList::Load(const std::string& assetsRoot, const std::string& path,
                     std::vector<std::string>& out) {
    TemplateLibrary where;
    where.assetsRoot = assetsRoot;
    std::string text, why;
    LoadErrors errors(path, out);
    if (!ReadRegularFile(where.Resolve(path), kMaxSceneFileBytes, text, why)) {
        errors.Add("", "expected a readable level list, '" + where.Resolve(path) + "' " + why);
        return false;
    }
    // Text that does not parse leaves the list as it was, whereas Parse clears it before reading.
    auto doc = ParseSceneText(text, errors);
    return doc && Parse(*doc, path, out);
}

bool LevelList::Parse(const json& doc, const std::string& name, std::vector<std::string>& out) {
    LoadErrors errors(name, out);
    // `out` may already hold problems from elsewhere, so success means that nothing was added to
    // it. That is why the results of the Overrides calls below can be ignored.
    size_t before = out.size();
    *this = LevelList();
    if (!doc.is_object()) {
        errors.Add("", "expected a level list: {\"scene\", \"levels\", \"beyond\"}");
        return false;
    }
    Reader read{errors, "", name};
    if (read.Text(doc, "scene", "", _scene))
        _scene = read.scene = TemplateLibrary::Key(_scene);
    read.Overrides(doc, "every", "", _every);
    if (!doc.contains("levels") || !doc["levels"].is_array() || doc["levels"].empty() ||
        doc["levels"].size() > static_cast<size_t>(kMaxLevel)) {
        errors.Add("/levels", "expected a list of at least one level");
    } else {
        for (size_t i = 0; i < doc["levels"].size(); ++i) {
            const json& level = doc["levels"][i];
            std::string path = Child("/levels", i);
            // Added before the entry is checked, so a bad level still takes its place and those
            // after it keep their numbers.
            _levels.emplace_back();
            if (!level.is_object())
                errors.Add(path, "expected a level: {\"overrides\": [...]}");
            else
                read.Overrides(level, "overrides", path, _levels.back());
        }
    }
    if (doc.contains("beyond")) {
        const json& beyond = doc["beyond"];
        if (!beyond.is_object() || !beyond.contains("rise") || !beyond["rise"].is_array()) {
            errors.Add("/beyond", "expected {\"rise\": [...]}");
        } else {
            for (size_t i = 0; i < beyond["rise"].size(); ++i) {
                RiseRule r;
                if (read.Rise(beyond["rise"][i], Child("/beyond/rise", i), r))
                    _rise.push_back(std::move(r));
            }
        }
    }
    return out.size() == before;
}

std::vector<FieldOverride> LevelList::OverridesFor(int level) const {
    std::vector<FieldOverride> out = _every;
    if (_levels.empty() || level < 1 || level > kMaxLevel)
        return out;
    int listed = Listed();
    // Levels past the end reuse the last listed one: with 5 listed, level 8 takes _levels[4]. The
    // early return above keeps the list non-empty and the level at least 1, so the index is valid.
    const auto& own = _levels[std::min(level, listed) - 1];
    out.insert(out.end(), own.begin(), own.end());
    if (level > listed) {
        for (const RiseRule& r : _rise) {
            FieldOverride o = r.target;
            double v = r.ValueAt(level, listed);
            // ValueAt has already rounded an integer rule down; the cast makes the JSON value an
            // integer, 12 and not 12.0.
            o.value = r.integer ? json(static_cast<long long>(v)) : json(v);
            out.push_back(std::move(o));
        }
    }
    // Done on the joined copy, so the stored overrides keep their marks for the next level asked
    // for. Only a value that is itself a string is changed, not strings inside a list or object.
    for (FieldOverride& o : out)
        if (o.value.is_string())
            o.value = WithLevel(o.value.get<std::string>(), level);
    return out;
}

}  // namespace engine::data
