#include "game/autoplay/PlayerProfile.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace game {

namespace {

using nlohmann::json;

struct Reader {
    const std::string& file;
    std::string& error;

    bool Fail(const std::string& path, const std::string& expected) {
        error = file + ": " + path + ": expected " + expected;
        return false;
    }
    // An optional number within [low, high].
    bool Number(const json& o, const std::string& path, const char* key, float low, float high,
                float& out) {
        if (!o.contains(key))
            return true;
        const json& v = o[key];
        std::ostringstream range;
        range << "a number from " << low << " to " << high;
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < low ||
            v.get<double>() > high)
            return Fail(path + "/" + key, range.str());
        out = v.get<float>();
        return true;
    }
};

bool ReadProfile(Reader& r, const json& o, const std::string& path, PlayerProfile& p) {
    if (!o.is_object())
        return r.Fail(path, "an object");
    if (!o.contains("name") || !o["name"].is_string() || o["name"].get<std::string>().empty())
        return r.Fail(path + "/name", "a name");
    p.name = o["name"].get<std::string>();
    AutoPlayer::Style& s = p.style;
    if (!r.Number(o, path, "timingError", 0, 1, s.timingError) ||
        !r.Number(o, path, "timingJitter", 0, 1, s.timingJitter) ||
        !r.Number(o, path, "chargeError", 0, 1, s.chargeError) ||
        !r.Number(o, path, "reactionDelay", 0, 5, s.reactionDelay) ||
        !r.Number(o, path, "attention", 0, 1, s.attention) ||
        !r.Number(o, path, "firstTapDelay", 0, 10, s.firstTapDelay))
        return false;
    if (o.contains("chargeMargin")) {
        const json& m = o["chargeMargin"];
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
    Reader r{fileName, error};
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded())
        return r.Fail("", "JSON text");
    if (!doc.is_object() || !doc.contains("profiles") || !doc["profiles"].is_array() ||
        doc["profiles"].empty())
        return r.Fail("/profiles", "a list of at least one profile");
    std::vector<PlayerProfile> profiles;
    std::set<std::string> names;
    for (size_t i = 0; i < doc["profiles"].size(); ++i) {
        const std::string path = "/profiles/" + std::to_string(i);
        PlayerProfile p;
        if (!ReadProfile(r, doc["profiles"][i], path, p))
            return false;
        if (!names.insert(p.name).second)
            return r.Fail(path + "/name", "a name no other profile has");
        profiles.push_back(p);
    }
    out = std::move(profiles);
    return true;
}

bool LoadPlayerProfiles(const std::string& path, std::vector<PlayerProfile>& out,
                        std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParsePlayerProfiles(text.str(), path, out, error);
}

}  // namespace game
