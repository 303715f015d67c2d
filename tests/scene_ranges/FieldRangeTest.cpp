// Counts, sizes and times read from scene files each have a range that loading enforces: a file
// asking for two billion particles or a spawner with no pause is rejected with the file, the
// JSON path of the field and the range it wants, instead of loading and then running out of
// memory or never ending.
#include <gtest/gtest.h>

#include <climits>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldAccess.h"
#include "engine/data/SceneFiles.h"
#include "support/World.h"

using namespace engine;

namespace {

// Checks that the scene loader holds component fields to their ranges. Both halves take the same
// path: one value is put into a one-object scene as JSON text, the text is loaded into a new
// world, and the message about that field is picked out by its prefix. The tables give exact edges
// and wording for chosen fields, while the two sweeps at the end take their fields from the
// registered types and need no rows. The name below goes to the loader and is expected back at the
// front of its messages, so LoadWith and AboutField must share it.
constexpr const char* kFile = "ranges.json";

// Loads one object carrying one component with one field set, and returns every message.
std::vector<std::string> LoadWith(const std::string& type, const std::string& field,
                                  const std::string& value) {
    // A world per call, so nothing loaded for one case is in the scene of the next.
    testing_support::World world;
    // The value is spliced in without quotes, so it must be JSON text itself: -1 for "count" gives
    // "fields": {"count": -1}, and [1, 1e30, 1] becomes an array. A string value would have to
    // bring its own quotes.
    const std::string json = R"({"objects": [{"id": "o", "components": [{"type": ")" + type +
                             R"(", "fields": {")" + field + R"(": )" + value + "}}]}]}";
    std::vector<std::string> errors;
    // The load's overall outcome is not looked at; callers judge the messages alone.
    data::LoadFromString(world.engine, world.scene(), json, kFile, errors);
    return errors;
}

// The message about that field, or "" when none names it.
std::string AboutField(const std::vector<std::string>& errors, const std::string& field) {
    // The two zeros are the only object and the only component LoadWith writes. The closing ": "
    // ends the field name, so "size" does not match a longer name that starts the same way, nor a
    // path that goes on below the field.
    const std::string prefix =
        std::string(kFile) + ": /objects/0/components/0/fields/" + field + ": ";
    for (const std::string& e : errors)
        if (e.starts_with(prefix))
            return e;
    return "";
}

// The values are text because LoadWith pastes them into the JSON, which lets one table hold
// integers, floats and vectors alike.
struct RangeCase {
    const char* type;
    const char* field;
    const char* good;    // at an edge of the range (or the shipped value)
    const char* bad;     // just past it, or absurd
    const char* expect;  // what the message says is wanted
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the same namespace as RangeCase.
void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.type << "." << c.field << " = " << c.bad;
}

// Holds no state; it only lets the Counts, Times and Sizes tables run the same test body.
class FieldRange : public testing::TestWithParam<RangeCase> {};

TEST_P(FieldRange, RejectsValuesOutsideWithThePathAndTheRange) {
    const RangeCase& c = GetParam();
    // Only silence about this field is asked for; a message about anything else in the small scene
    // does not fail the case.
    EXPECT_EQ(AboutField(LoadWith(c.type, c.field, c.good), c.field), "")
        << c.type << "." << c.field << " = " << c.good << " is in range";
    const std::string message = AboutField(LoadWith(c.type, c.field, c.bad), c.field);
    // Stops the case here, so an absent message is reported as such and not as wrong wording.
    ASSERT_NE(message, "") << "nothing rejects " << c.type << "." << c.field << " = " << c.bad;
    EXPECT_NE(message.find(std::string("expected ") + c.expect), std::string::npos) << message;
}

// 2147483647 still fits a 32-bit int, so it is the range that has to refuse it. Where both ends
// matter a field has two rows: solverIterations accepts 100 and 1, and refuses 2147483647 and 0.
INSTANTIATE_TEST_SUITE_P(
    Counts, FieldRange,
    testing::Values(
        RangeCase{"ParticleSystem", "count", "1000", "2147483647", "particles from 0 to 1000"},
        RangeCase{"ParticleSystem", "count", "0", "-1", "particles from 0 to 1000"},
        RangeCase{"PhysicsSettings", "solverIterations", "100", "2147483647",
                  "solver passes from 1 to 100"},
        RangeCase{"PhysicsSettings", "solverIterations", "1", "0", "solver passes from 1 to 100"},
        RangeCase{"Block", "_count", "100", "2147483647", "pieces from 0 to 100"},
        RangeCase{"LevelManager", "_bounceCountLeft", "100", "2147483647", "bounces from 1 to 100"},
        RangeCase{"LevelManager", "_bounceCountLeft", "1", "0", "bounces from 1 to 100"},
        RangeCase{"HittableBonus", "CoinsCount", "100", "101", "coins from 0 to 100"},
        RangeCase{"FinalHitMechanism", "Coins", "1000", "2147483647", "coins from 0 to 1000"},
        RangeCase{"FinalHitMechanism", "_count", "0", "-1", "coins from 0 to 100000"},
        RangeCase{"RandomEnable", "_maxEnableCount", "1000", "2147483647",
                  "objects from 0 to 1000"},
        RangeCase{"RandomEnable", "_minEnableCount", "0", "-5", "objects from 0 to 1000"},
        RangeCase{"BezierTest", "steps", "1000", "2147483647", "segments from 0 to 1000"},
        RangeCase{"BonusPlatform", "multiplier", "1000", "1001", "a multiplier from 0 to 1000"},
        RangeCase{"HittableWithForce", "_score", "-1000", "2147483647",
                  "points from -1000 to 1000"},
        RangeCase{"BounceHittable", "_score", "1000", "-2147483648", "points from -1000 to 1000"},
        RangeCase{"Coin", "_coins", "1000", "1001", "coins from -1000 to 1000"},
        RangeCase{"LevelProgress", "_score", "100000", "2147483647", "points from 0 to 100000"},
        RangeCase{"Canvas", "sortOrder", "-32768", "2147483647",
                  "a drawing order from -32768 to 32767"}));

// The wording separates the two kinds of lower edge: "from 0" accepts zero, as _beatDuration does,
// while "above 0" refuses it, as _levelDuration does. 3e38 is still a finite float, so it too
// tests the range.
INSTANTIATE_TEST_SUITE_P(
    Times, FieldRange,
    testing::Values(
        RangeCase{"BlockSpawner", "_spawnTime", "0.1", "0", "seconds from 0.1 to 60"},
        RangeCase{"WallsSpawner", "_spawnTime", "60", "1e30", "seconds from 0.1 to 60"},
        RangeCase{"HammerTargetSpawner", "_spawnTime", "0.1", "0.05", "seconds from 0.1 to 60"},
        RangeCase{"HammerTargetSpawner", "_randomRange", "60", "61", "seconds from 0 to 60"},
        RangeCase{"HittableWithForce", "_waitTime", "60", "3e38", "seconds from 0 to 60"},
        RangeCase{"LevelManager", "_levelDuration", "3600", "0",
                  "seconds above 0 and at most 3600"},
        RangeCase{"LevelManager", "_levelDuration", "3600", "1e9",
                  "seconds above 0 and at most 3600"},
        RangeCase{"Hammer", "_maxForceTime", "60", "0", "seconds above 0 and at most 60"},
        RangeCase{"Hammer", "_forceResetTime", "0", "1e20", "seconds from 0 to 60"},
        RangeCase{"HammerAnimator", "_beatDuration", "0", "-0.1", "seconds from 0 to 60"},
        RangeCase{"HammerAnimator", "_backDuration", "60", "1e6", "seconds from 0 to 60"},
        RangeCase{"ParticleSystem", "lifetime", "10", "1e30", "seconds from 0 to 10"},
        RangeCase{"FinalPigCoinsAnimation", "_coinsMinusDelay", "0", "1e30",
                  "seconds from 0 to 60"},
        RangeCase{"FinalPigCoinsAnimation", "_coinsUIMoveDuration", "60", "61",
                  "seconds from 0 to 60"},
        RangeCase{"FinalPigCoinsAnimation", "_coinsObjectMoveDuration", "0", "-1",
                  "seconds from 0 to 60"},
        RangeCase{"HammerOffset", "_totalDuration", "60", "1e30", "seconds from 0 to 60"},
        RangeCase{"PartTwoMain", "_duration", "60", "1e30", "seconds from 0 to 60"},
        RangeCase{"BounceHittable", "_duration", "60", "1e30", "seconds from 0 to 60"},
        RangeCase{"ComboVisual", "_duration", "60", "1e30", "seconds from 0 to 60"},
        RangeCase{"CameraShake", "_failedShakeMinDuration", "60", "1e30",
                  "seconds above 0 and at most 60"},
        RangeCase{"CameraShake", "_failedShakeMaxDuration", "0.01", "0",
                  "seconds above 0 and at most 60"}));

// The BoxCollider row spoils only the second side, yet the message is expected at the path of the
// whole field. The farClip limit is 1000000, which the message writes as 1e+06.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FieldRange,
    testing::Values(
        RangeCase{"ParticleSystem", "size", "10", "1e30", "metres from 0 to 10"},
        RangeCase{"Block", "_xMod", "-100", "1e30", "metres from -100 to 100"},
        RangeCase{"SphereCollider", "radius", "10000", "1e30", "metres above 0 and at most 10000"},
        RangeCase{"CylinderCollider", "height", "10000", "0", "metres above 0 and at most 10000"},
        RangeCase{"CylinderCollider", "radius", "0.01", "1e30", "metres above 0 and at most 10000"},
        RangeCase{"BoxCollider", "size", "[10000, 1, 1]", "[1, 1e30, 1]",
                  "every side in metres above 0 and at most 10000"},
        RangeCase{"Text", "fontSize", "2000", "1e30", "pixels above 0 and at most 2000"},
        RangeCase{"TextMesh", "characterSize", "100", "0", "world units above 0 and at most 100"},
        RangeCase{"SlideHammer", "_maxDistance", "10000", "1e30",
                  "pixels above 0 and at most 10000"},
        RangeCase{"Camera", "farClip", "1000000", "3e38", "metres from 0 to 1e+06"}));

// Every component field a scene file can set, of every registered type.
struct WritableField {
    // Owned strings, so the entries stay valid after the world and the component they were read
    // from are gone.
    std::string type;
    std::string field;
    FieldKind kind;
};

std::vector<WritableField> AllWritableFields() {
    std::vector<WritableField> out;
    testing_support::World world;
    for (const auto& [name, type] : world.engine.Types().Types()) {
        if (!type.create)
            continue;  // abstract: its fields are checked through the concrete types
        // Made without a game object, just to read its field list, and freed at the end of the
        // pass.
        std::unique_ptr<Component> c = type.create();
        // Read-only fields are left out, and so are lists, since the sweeps set a single number.
        for (const FieldSlot& slot : CollectFields(*c))
            if (!slot.info.readOnly && !slot.info.list)
                out.push_back({name, slot.info.name, slot.info.kind});
    }
    return out;
}

// A whole number in a scene file is a count, an order, a layer or an amount of points: none of
// them may be as large as an int goes, so a field added later without a range is caught here.
TEST(EveryIntField, RefusesTheEndsOfInt) {
    int checked = 0;
    for (const WritableField& f : AllWritableFields()) {
        if (f.kind != FieldKind::Int)
            continue;
        ++checked;
        // Both ends are tried, so a field limited on one side only still fails.
        for (const char* extreme : {"2147483647", "-2147483648"}) {
            const std::string message = AboutField(LoadWith(f.type, f.field, extreme), f.field);
            // Any range will do here. An empty message, meaning the value was accepted, fails as
            // well.
            EXPECT_NE(message.find(": expected "), std::string::npos)
                << f.type << "." << f.field << " = " << extreme << " is not refused";
        }
    }
    // Without this the test would pass if the filter matched no field at all.
    EXPECT_GT(checked, 0);
}

// Likewise every time a component waits, animates or spawns by.
TEST(EveryTimeField, RefusesAnEndlessTime) {
    // Fields are found by name, anywhere in it and in either case: "lifetime" and
    // "_coinsMinusDelay" match, "_randomRange" does not and relies on its row in the Times table.
    // A new time field with another kind of name needs a row too.
    const std::regex timeName("time|duration|delay|interval", std::regex::icase);
    int checked = 0;
    for (const WritableField& f : AllWritableFields()) {
        if (f.kind != FieldKind::Float || !std::regex_search(f.field, timeName))
            continue;
        ++checked;
        const std::string message = AboutField(LoadWith(f.type, f.field, "1e30"), f.field);
        // Asking for the unit means a range worded in anything but seconds fails, not just a
        // missing one.
        EXPECT_NE(message.find("seconds"), std::string::npos)
            << f.type << "." << f.field << " = 1e30 is not refused as seconds: '" << message << "'";
    }
    EXPECT_GT(checked, 10);
}

}  // namespace
