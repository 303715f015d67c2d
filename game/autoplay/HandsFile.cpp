/*
 * Reads a JSON list of kinds of hands into HandsKind records, refusing unknown keys, missing
 * required parts and numbers outside fixed limits. ReadKind hands each nested part to its own
 * reader, which checks the shape of the object first and its values after. Absent optional keys
 * leave the record's defaults alone, and the first failure ends the read with the path where it
 * happened. Rules that compare two fields run once both have been read.
 */
#include "game/autoplay/HandsFile.h"

#include <cmath>
#include <initializer_list>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/autoplay/NamedList.h"

namespace game {

namespace {

using nlohmann::json;

// The upper limit of every time in the file, in seconds.
constexpr float kMaxSeconds = 60;
// The error text in ReadTouch spells these two out, so they change together.
constexpr float kScreenWidth = 1080, kScreenHeight = 1920;

// The type test comes first because get<double>() throws on a value that is not a number.
bool Finite(const json& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}

// The unit brings its own leading space, as in "a number from 0 to 60 seconds"; chances pass an
// empty one.
std::string Between(float low, float high, const char* unit) {
    std::ostringstream text;
    text << "a number from " << low << " to " << high << unit;
    return text.str();
}

struct Reader : DataReader {
    // An object holding no key but these: a misspelt key is an error, not a silent default.
    bool Object(const json& o, const std::string& path, std::initializer_list<const char*> keys) {
        if (!o.is_object())
            return Fail(path, "an object");
        std::set<std::string> allowed(keys.begin(), keys.end());
        for (const auto& [key, value] : o.items())
            if (!allowed.count(key)) {
                std::string list;
                for (const char* k : keys)
                    list += (list.empty() ? "" : ", ") + std::string(k);
                return Fail(path + "/" + key, "no such key (the keys here are " + list + ")");
            }
        return true;
    }
    // Both ends are allowed, and an absent key leaves out as it was. The limits are tested on the
    // double, before narrowing: 1.00000001 is refused for a chance although it would round to 1 as
    // a float.
    bool Number(const json& o, const std::string& path, const char* key, float low, float high,
                float& out, const char* unit = " seconds") {
        if (!o.contains(key))
            return true;
        const json& v = o[key];
        if (!Finite(v) || v.get<double>() < low || v.get<double>() > high)
            return Fail(path + "/" + key, Between(low, high, unit));
        out = v.get<float>();
        return true;
    }
    // [low, high] with min <= low <= high <= max.
    bool Range(const json& o, const std::string& path, const char* key, float min, float max,
               float& low, float& high) {
        if (!o.contains(key))
            return true;
        const json& v = o[key];
        std::ostringstream expected;
        expected << "[low, high] with " << min << " <= low <= high <= " << max;
        // Three comparisons are enough: min <= low, low <= high and high <= max together keep both
        // ends within the limits.
        if (!v.is_array() || v.size() != 2 || !Finite(v[0]) || !Finite(v[1]) ||
            v[0].get<double>() < min || v[1].get<double>() < v[0].get<double>() ||
            v[1].get<double>() > max)
            return Fail(path + "/" + key, expected.str());
        low = v[0].get<float>();
        high = v[1].get<float>();
        return true;
    }
};

bool ReadHold(Reader& r, const json& o, const std::string& path, HandsKind::Hold& h) {
    if (!r.Object(o, path, {"mean", "spread", "min", "max"}) || !r.Required(o, path, "mean") ||
        !r.Number(o, path, "mean", 0, kMaxSeconds, h.mean) ||
        !r.Number(o, path, "spread", 0, kMaxSeconds, h.spread) ||
        !r.Number(o, path, "min", 0, kMaxSeconds, h.min) ||
        !r.Number(o, path, "max", 0, kMaxSeconds, h.max))
        return false;
    // Compares what now stands in h, so a file that gives only min is held against the default
    // max.
    if (h.max < h.min)
        return r.Fail(path + "/max", "at least min");
    return true;
}

// Shared by the early and late holds and the long pause, which differ in the name of the range
// key. Both keys are required once the object is there, so a chance cannot come without its range.
bool ReadOff(Reader& r, const json& o, const std::string& path, const char* rangeKey,
             HandsKind::Off& off) {
    return r.Object(o, path, {"chance", rangeKey}) && r.Required(o, path, "chance") &&
           r.Required(o, path, rangeKey) && r.Number(o, path, "chance", 0, 1, off.chance, "") &&
           r.Range(o, path, rangeKey, 0, kMaxSeconds, off.min, off.max);
}

// Only the median is required. The spread has no unit and its own limit of 3, unlike the times
// beside it.
bool ReadPause(Reader& r, const json& o, const std::string& path, HandsKind::Pause& p) {
    if (!r.Object(o, path, {"median", "spread", "min", "max", "long"}) ||
        !r.Required(o, path, "median") || !r.Number(o, path, "median", 0, kMaxSeconds, p.median) ||
        !r.Number(o, path, "spread", 0, 3, p.spread, "") ||
        !r.Number(o, path, "min", 0, kMaxSeconds, p.min) ||
        !r.Number(o, path, "max", 0, kMaxSeconds, p.max))
        return false;
    if (p.max < p.min)
        return r.Fail(path + "/max", "at least min");
    // Without "long" the reader is not called at all, since it would demand both of its keys;
    // longPause then keeps its default.
    return !o.contains("long") || ReadOff(r, o["long"], path + "/long", "seconds", p.longPause);
}

bool ReadTouch(Reader& r, const json& o, const std::string& path, HandsKind& k) {
    if (!r.Object(o, path, {"at", "spread"}))
        return false;
    if (o.contains("at")) {
        const json& at = o["at"];
        if (!at.is_array() || at.size() != 2 || !Finite(at[0]) || !Finite(at[1]) ||
            at[0].get<double>() < 0 || at[0].get<double>() > kScreenWidth ||
            at[1].get<double>() < 0 || at[1].get<double>() > kScreenHeight)
            return r.Fail(path + "/at", "[x, y] pixels within 1080 x 1920");
        // Set only after both coordinates have passed, so a bad y does not leave a new x behind.
        k.touch = {at[0].get<float>(), at[1].get<float>()};
    }
    return r.Number(o, path, "spread", 0, 200, k.touchSpread, " pixels");
}

bool ReadKind(Reader& r, const json& o, const std::string& path, HandsKind& k) {
    if (!r.Object(o, path, {"name", "firstTap", "hold", "early", "late", "pause", "touch"}))
        return false;
    if (!o.contains("name") || !o["name"].is_string() || o["name"].get<std::string>().empty())
        return r.Fail(path + "/name", "a name");
    k.name = o["name"].get<std::string>();
    // The order within each pair matters: indexing a const json object by a missing key is
    // undefined, so Required or contains has to stop the chain before o["hold"] and the like are
    // reached.
    if (!r.Range(o, path, "firstTap", 0, kMaxSeconds, k.firstTapMin, k.firstTapMax) ||
        !r.Required(o, path, "hold") || !ReadHold(r, o["hold"], path + "/hold", k.hold) ||
        (o.contains("early") && !ReadOff(r, o["early"], path + "/early", "hold", k.early)) ||
        (o.contains("late") && !ReadOff(r, o["late"], path + "/late", "hold", k.late)) ||
        !r.Required(o, path, "pause") || !ReadPause(r, o["pause"], path + "/pause", k.pause) ||
        (o.contains("touch") && !ReadTouch(r, o["touch"], path + "/touch", k)))
        return false;
    // The two chances share one whole: 0.3 early and 0.6 late leave 0.1 for neither, while 0.7 and
    // 0.4 are refused. An absent part counts with its default chance.
    if (k.early.chance + k.late.chance > 1)
        return r.Fail(path + "/late/chance", "at most 1 less the early chance");
    return true;
}

}  // namespace

bool ParseHandsKinds(const std::string& text, const std::string& fileName,
                     std::vector<HandsKind>& out, std::string& error) {
    Reader r{{fileName, error}};
    return ParseNamedList<HandsKind>(
        text, fileName, "hands", "a list of at least one kind of hands", "a name no other kind has",
        [&r](const json& o, const std::string& path, HandsKind& item) {
            return ReadKind(r, o, path, item);
        },
        out, error);
}

// The path also serves as the file name in parse errors. A failed read skips the parsing, so its
// own error stands.
bool LoadHandsKinds(const std::string& path, std::vector<HandsKind>& out, std::string& error) {
    std::string text;
    return ReadListFile(path, text, error) && ParseHandsKinds(text, path, out, error);
}

}  // namespace game
