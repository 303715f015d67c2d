/*
 * Turns the JSON text of a profiles list into PlayerProfile values, checking each value's type and
 * range before storing it. Loading reads the whole text and passes it to the parser, which lets
 * ParseNamedList walk the list and calls back into ReadProfile for each item. The readers return
 * false at the first bad value, after writing the one error string they share, and that false
 * travels straight up to the caller. The caller's list is replaced only once every item has
 * passed.
 */
#include "game/autoplay/PlayerProfile.h"

#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/autoplay/NamedList.h"

namespace game {

namespace {

using nlohmann::json;

struct Reader : DataReader {
    // An optional number within [low, high].
    bool Number(const json& o, const std::string& path, const char* key, float low, float high,
                float& out) {
        // A missing key counts as success and leaves `out` untouched, so the default already in
        // the style survives.
        if (!o.contains(key))
            return true;
        const json& v = o[key];
        std::ostringstream range;
        range << "a number from " << low << " to " << high;
        // The type test comes first, so a string or an array is refused before any conversion to
        // double is tried. Both limits are accepted: with 0 to 1, 1 passes and 1.01 fails.
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < low ||
            v.get<double>() > high)
            return Fail(path + "/" + key, range.str());
        out = v.get<float>();
        return true;
    }
};

// An optional [value, spread] pair, each from 0 up to its limit.
bool Pair(Reader& r, const json& o, const std::string& path, const char* key, const char* expected,
          float maxValue, float maxSpread, float& value, float& spread) {
    if (!o.contains(key))
        return true;
    const json& v = o[key];
    auto within = [](const json& x, float high) {
        return x.is_number() && std::isfinite(x.get<double>()) && x.get<double>() >= 0 &&
               x.get<double>() <= high;
    };
    // Both elements are checked before either is stored: for "hold", [0.6, 1.2] fails on its
    // spread, and the 0.6 is not kept.
    if (!v.is_array() || v.size() != 2 || !within(v[0], maxValue) || !within(v[1], maxSpread))
        return r.Fail(path + "/" + key, expected);
    value = v[0].get<float>();
    spread = v[1].get<float>();
    return true;
}

bool ReadProfile(Reader& r, const json& o, const std::string& path, PlayerProfile& p) {
    if (!o.is_object())
        return r.Fail(path, "an object");
    if (!o.contains("name") || !o["name"].is_string() || o["name"].get<std::string>().empty())
        return r.Fail(path + "/name", "a name");
    p.name = o["name"].get<std::string>();
    if (o.contains("fittedTo")) {
        if (!o["fittedTo"].is_string() || o["fittedTo"].get<std::string>().empty())
            return r.Fail(path + "/fittedTo", "the name of a kind of hands");
        p.fittedTo = o["fittedTo"].get<std::string>();
    }
    AutoPlayer::Style& s = p.style;
    // The chain stops at the first failure, so the error names the earliest bad key in this order.
    // Only timingBias may be negative.
    if (!r.Number(o, path, "timingError", 0, 1, s.timingError) ||
        !r.Number(o, path, "timingJitter", 0, 1, s.timingJitter) ||
        !r.Number(o, path, "chargeError", 0, 1, s.chargeError) ||
        !r.Number(o, path, "reactionDelay", 0, 5, s.reactionDelay) ||
        !r.Number(o, path, "attention", 0, 1, s.attention) ||
        !r.Number(o, path, "firstTapDelay", 0, 10, s.firstTapDelay) ||
        !r.Number(o, path, "timingBias", -1, 1, s.timingBias) ||
        !r.Number(o, path, "patience", 0, 30, s.patience))
        return false;
    // The limits stand twice, in the message and in the numbers after it; change them together.
    if (!Pair(r, o, path, "hold", "[seconds, spread] with seconds 0 to 3 and spread 0 to 1", 3, 1,
              s.fixedCharge, s.holdSpread) ||
        !Pair(r, o, path, "pause", "[median seconds, spread] with median 0 to 30 and spread 0 to 3",
              30, 3, s.pauseMedian, s.pauseSpread))
        return false;
    if (o.contains("tapToCharge")) {
        if (!o["tapToCharge"].is_boolean())
            return r.Fail(path + "/tapToCharge", "true or false");
        s.tapToCharge = o["tapToCharge"].get<bool>();
    }
    if (o.contains("chargeMargin")) {
        const json& m = o["chargeMargin"];
        // Three comparisons bound both ends: [0.1, 0.1] passes, [0.1, 0.05] fails because the
        // second is below the first.
        if (!m.is_array() || m.size() != 2 || !m[0].is_number() || !m[1].is_number() ||
            m[0].get<double>() < 0 || m[1].get<double>() < m[0].get<double>() ||
            m[1].get<double>() > 1)
            return r.Fail(path + "/chargeMargin", "[min, max] seconds with 0 <= min <= max <= 1");
        s.minChargeMargin = m[0].get<float>();
        s.maxChargeMargin = m[1].get<float>();
    }
    return true;
}

}  // namespace

bool ParsePlayerProfiles(const std::string& text, const std::string& fileName,
                         std::vector<PlayerProfile>& out, std::string& error) {
    // The reader holds references, so its failures land directly in the caller's `error`.
    Reader r{{fileName, error}};
    return ParseNamedList<PlayerProfile>(
        text, fileName, "profiles", "a list of at least one profile", "a name no other profile has",
        [&r](const json& o, const std::string& path, PlayerProfile& item) {
            return ReadProfile(r, o, path, item);
        },
        out, error);
}

bool LoadPlayerProfiles(const std::string& path, std::vector<PlayerProfile>& out,
                        std::string& error) {
    std::string text;
    // A failed read skips the parsing, which keeps the read error. The path also serves as the
    // file name in parse errors.
    return ReadListFile(path, text, error) && ParsePlayerProfiles(text, path, out, error);
}

}  // namespace game
