// Levels as overrides of one scene: what an override can reach, what it may not, and the rule
// that makes every level past the list.
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "DataFixture.h"
#include "TestComponents.h"
#include "engine/data/LevelList.h"
#include "engine/data/SceneOverrides.h"

namespace data_test {
namespace {

using nlohmann::json;

// Puts each message on a line of its own for use as failure text, so a failed assertion shows what
// the loader reported. An empty list gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines)
        out += l + "\n";
    return out;
}

// One engine loading rich.json as a level of a list made for the test.
struct Level {
    testing_support::World world;
    std::vector<std::string> errors;
    // Scene and template files are named relative to this root, so it has to be set before Load
    // runs.
    Level() { engine::data::SetAssetsRoot(world.engine, NAILRUSH_TEST_DATA); }

    // Loads rich.json as level `level` of a list whose only level has these overrides.
    bool Load(const json& overrides, int level = 1) {
        // The document has no "beyond" part, so level 1, the default, is the one level that takes
        // the given overrides from the list itself.
        json doc = {{"scene", "rich.json"}, {"levels", {{{"overrides", overrides}}}}};
        engine::data::LevelList list;
        EXPECT_TRUE(list.Parse(doc, "levels.json", errors)) << Joined(errors);
        // The overrides are handed to the engine before the load because LoadFile has no parameter
        // for them. Set afterwards, they would miss the scene that is being built.
        engine::data::SetOverrides(world.engine, list.OverridesFor(level));
        return engine::data::LoadFile(world.engine, world.scene(), "rich.json", errors);
    }

    // Searches by the object's name, while an override addresses an object by its id. The tests
    // therefore rely on the objects they look up carrying the same text in both.
    Probe* ProbeOf(const std::string& name) {
        for (auto& o : world.scene().Objects())
            if (o->name == name)
                return o->GetComponent<Probe>();
        ADD_FAILURE() << "no object " << name;
        return nullptr;
    }
};

// Builds one override in the form a list file writes it. "template" and "index" are left out, and
// a test that needs one of them adds it to the result.
json On(const std::string& object, const std::string& field, json value) {
    return {{"object", object}, {"component", "Probe"}, {"field", field}, {"value", value}};
}

// Each case loads the scene in a fresh Level, so overrides and templates of one case cannot show
// up in the next, and then checks the built components.
TEST(LevelListTest, OverridesReachEveryKindOfTarget) {
    struct Case {
        const char* what;
        json override;
        std::function<void(Level&)> check;
    };
    // The path is written with a "./" step in it, while the check below loads
    // "templates/bullet.json". The case passes only if both spellings are taken as the same file.
    json onTemplate = On("Bullet", "speed", 3);
    onTemplate["template"] = "templates/./bullet.json";
    std::vector<Case> cases = {
        {"a field the file sets", On("Root", "speed", 7.5),
         [](Level& t) { EXPECT_FLOAT_EQ(t.ProbeOf("Root")->speed, 7.5f); }},
        {"a field the file leaves out", On("Child", "count", 4),
         [](Level& t) { EXPECT_EQ(t.ProbeOf("Child")->count, 4); }},
        {"one element of a list", On("Root", "weights/1", 5),
         [](Level& t) {
             // Only index 1 changes. The values 0.1 and 3.5 around it come from the file, which
             // shows that the list is edited in place and not replaced.
             EXPECT_EQ(t.ProbeOf("Root")->weights, (std::vector<float>{0.1f, 5, 3.5f}));
         }},
        {"a string naming the level", On("Root", "label", "LEVEL {level}"),
         [](Level& t) { EXPECT_EQ(t.ProbeOf("Root")->label, "LEVEL 1"); }},
        {"a template, by its path", onTemplate,
         [](Level& t) {
             std::vector<std::string> errors;
             auto* root =
                 engine::data::LoadTemplate(t.world.engine, "templates/bullet.json", errors);
             // An ASSERT leaves only this lambda, not the whole test, but that is enough to keep
             // the lines below from using a null root.
             ASSERT_NE(root, nullptr);
             EXPECT_FLOAT_EQ(root->GetComponent<Probe>()->speed, 3);
             // The scene's own spawn reference must show the override as well, not just the
             // template fetched by the call above.
             EXPECT_FLOAT_EQ(t.ProbeOf("Root")->spawn.Get()->GetComponent<Probe>()->speed, 3);
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Level level;
        ASSERT_TRUE(level.Load(json::array({c.override}))) << Joined(level.errors);
        // A true result is not enough: a good override must also leave no message behind.
        EXPECT_TRUE(level.errors.empty()) << Joined(level.errors);
        c.check(level);
    }
}

// A bad override has to be reported at its place in the list file, even though the problem shows
// up against rich.json or a template. Each case has one override in one level, hence the zeros in
// the path.
TEST(LevelListTest, BadOverridesAreReportedWhereTheyAreWritten) {
    const std::string at = "levels.json: /levels/0/overrides/0/";
    // The index picks among the components of the named type on that object. The expected range of
    // 0 to 0 means Child has a single RedMarker, so 3 is out of range.
    json twoMarkers = {{"object", "Child"},
                       {"component", "RedMarker"},
                       {"field", "weight"},
                       {"value", 1},
                       {"index", 3}};
    // With a template named, the object is looked up in that template, so the message must name
    // the template's file and not the scene.
    json onTemplate = On("Nobody", "speed", 1);
    onTemplate["template"] = "templates/bullet.json";
    struct Case {
        json override;
        std::string expected;  // the start of the message
    };
    // The -1 is a well-formed number that Probe's Validate refuses, while "fast" is of the wrong
    // type. "weights/x~" is no valid JSON pointer, since a tilde must be followed by 0 or 1.
    // Child's "weights" is absent from the file, so a path into it has nothing to reach, although
    // a whole absent field may be set.
    std::vector<Case> cases = {
        {On("Nobody", "speed", 1), at + "object: expected an object id of rich.json, it has no "},
        {On("Root", "sped", 1), at + "value: expected a field of Probe ("},
        {On("Root", "speed", -1), at + "value: expected a speed of 0 or more"},
        {On("Root", "speed", "fast"), at + "value: expected "},
        {On("Root", "weights/7", 1), at + "field: expected a path to a value the file's field"},
        {On("Root", "weights/x~", 1), at + "field: expected a field name followed by a JSON"},
        {On("Child", "weights/0", 1), at + "field: expected a field object 'Child' of rich.json"},
        {{{"object", "Root"}, {"component", "Marker"}, {"field", "weight"}, {"value", 1}},
         at + "component: expected a component type of object 'Root' of rich.json (Probe)"},
        {twoMarkers, at + "index: expected a component index from 0 to 0, got 3"},
        {onTemplate,
         "levels.json: /levels/0/overrides/0/object: expected an object id of "
         "templates/bullet.json"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.override.dump());
        Level level;
        EXPECT_FALSE(level.Load(json::array({c.override})));
        ASSERT_FALSE(level.errors.empty());
        // rfind with position 0 tests for a prefix. Only the first message is compared, and its
        // tail, such as the list of known ids, is left open.
        EXPECT_EQ(level.errors[0].rfind(c.expected, 0), 0u) << Joined(level.errors);
        EXPECT_TRUE(level.world.scene().Objects().empty()) << "a failed level built objects";
    }
}

// Past the list a rule's value replaces the last listed level's: a bad one is the rule's fault.
TEST(LevelListTest, ARulesValueOutOfRangeIsReportedAtTheRule) {
    // The rule gives -5 + 0 = -5, which lies within its own bounds of -5 to 0, so Parse accepts
    // it. Only the component's check at load time can refuse the value.
    json doc = {{"scene", "rich.json"},
                {"levels", {{{"overrides", {On("Root", "speed", 1)}}}}},
                {"beyond",
                 {{"rise",
                   {{{"object", "Root"},
                     {"component", "Probe"},
                     {"field", "speed"},
                     {"start", -5},
                     {"perLevel", 0},
                     {"min", -5},
                     {"max", 0}}}}}}};
    engine::data::LevelList list;
    Level level;
    ASSERT_TRUE(list.Parse(doc, "levels.json", level.errors)) << Joined(level.errors);
    // The list holds one level, so level 2 is the first that the rule decides.
    engine::data::SetOverrides(level.world.engine, list.OverridesFor(2));
    EXPECT_FALSE(
        engine::data::LoadFile(level.world.engine, level.world.scene(), "rich.json", level.errors));
    ASSERT_EQ(level.errors.size(), 1u) << Joined(level.errors);
    EXPECT_EQ(level.errors[0], "levels.json: /beyond/rise/0: expected a speed of 0 or more");
}

// An override for a file that is never loaded does not fail the load. It has to be asked for
// separately.
TEST(LevelListTest, AnOverrideOfAFileTheLevelNeverLoadsIsReported) {
    json stray = On("Bullet", "speed", 1);
    stray["template"] = "templates/spawnable.json";
    Level level;
    ASSERT_TRUE(level.Load(json::array({stray, On("Root", "speed", 2)}))) << Joined(level.errors);
    // Asked only after the load, since which files the level uses is not known before. The
    // override of Root was applied, so just the stray one may be listed.
    auto unused = engine::data::UnusedOverrides(level.world.engine);
    ASSERT_EQ(unused.size(), 1u);
    EXPECT_EQ(unused[0],
              "levels.json: /levels/0/overrides/0: expected a file the level loads, "
              "'templates/spawnable.json' is none");
}

TEST(LevelListTest, ListProblemsNameTheirPath) {
    struct Case {
        json doc;
        std::string expected;
    };
    // The minimum of 2 lies above the maximum of 1, which no value could satisfy.
    json rise = {{"object", "Root"}, {"component", "Probe"}, {"field", "speed"},
                 {"start", 1},       {"perLevel", 1},        {"min", 2},
                 {"max", 1}};
    std::vector<Case> cases = {
        {json::array(), "levels.json: /: expected a level list"},
        {{{"levels", {json::object()}}}, "levels.json: /scene: expected a non-empty string"},
        {{{"scene", "s.json"}, {"levels", json::array()}},
         "levels.json: /levels: expected a list of at least one level"},
        {{{"scene", "s.json"}, {"levels", {{{"overrides", {{{"object", "A"}}}}}}}},
         "levels.json: /levels/0/overrides/0/component: expected a non-empty string"},
        {{{"scene", "s.json"}, {"levels", {json::object()}}, {"beyond", {{"rise", {rise}}}}},
         "levels.json: /beyond/rise/0/max: expected a maximum at or above the minimum"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.doc.dump());
        engine::data::LevelList list;
        std::vector<std::string> errors;
        EXPECT_FALSE(list.Parse(c.doc, "levels.json", errors));
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors[0].rfind(c.expected, 0), 0u) << Joined(errors);
    }
}

// Three listed levels, then a speed that rises with a wave peaking every fifth level and a
// count that rises by whole steps; both stay inside their bounds however far the run goes.
TEST(LevelListTest, LevelsPastTheListFollowTheRuleWithinBounds) {
    json doc = json::parse(R"({
      "scene": "rich.json",
      "every": [{"object": "Root", "component": "Probe", "field": "label", "value": "L{level}"}],
      "levels": [{}, {"overrides": [{"object": "Root", "component": "Probe", "field": "speed",
                                     "value": 2}]},
                 {"overrides": [{"object": "Root", "component": "Probe", "field": "count",
                                 "value": 5}]}],
      "beyond": {"rise": [
        {"object": "Root", "component": "Probe", "field": "speed", "start": 3, "perLevel": 0.5,
         "min": 3, "max": 40, "wave": [0, 0, 0, 0, 2]},
        {"object": "Root", "component": "Probe", "field": "count", "start": 5, "perLevel": 0.34,
         "min": 5, "max": 12, "integer": true}]}})");
    engine::data::LevelList list;
    std::vector<std::string> errors;
    ASSERT_TRUE(list.Parse(doc, "levels.json", errors)) << Joined(errors);
    // Gives the value a level ends up with for a field, or a null json when none of its overrides
    // sets that field and the file's own value stands.
    auto valueOf = [&](int level, const std::string& field) {
        json v;
        for (auto& o : list.OverridesFor(level))
            if (o.field == field)
                v = o.value;  // the last one applies
        return v;
    };
    EXPECT_EQ(valueOf(1, "label"), "L1");
    EXPECT_TRUE(valueOf(1, "speed").is_null());
    EXPECT_EQ(valueOf(2, "speed"), 2);
    EXPECT_TRUE(valueOf(3, "speed").is_null()) << "a listed level has only its own overrides";
    EXPECT_EQ(valueOf(3, "count"), 5);
    EXPECT_EQ(valueOf(777, "label"), "L777");
    // The wave: level 5 peaks above its neighbours, level 6 is easier than 5.
    EXPECT_DOUBLE_EQ(valueOf(4, "speed").get<double>(), 3.5);
    // Two levels past the third give 3 + 2 * 0.5 = 4, and the fifth wave entry adds 2. Level 6 is
    // back at the first entry, 0, and gets 3 + 3 * 0.5 = 4.5.
    EXPECT_DOUBLE_EQ(valueOf(5, "speed").get<double>(), 6);
    EXPECT_DOUBLE_EQ(valueOf(6, "speed").get<double>(), 4.5);
    EXPECT_EQ(valueOf(4, "count"), 5) << "past the list the listed levels' own values stay";
    // Four steps past the list give 5 + 4 * 0.34 = 6.36, which the integer rule turns into 6.
    EXPECT_EQ(valueOf(7, "count"), 6);
    double lastSpeed = 0;
    for (int n = 4; n <= engine::data::kMaxLevel; ++n) {
        const auto& rules = list.Rise();
        // The second argument is the number of listed levels, from which the rise is counted. The
        // rules keep the order of the document: speed first, then count.
        double speed = rules[0].ValueAt(n, 3), count = rules[1].ValueAt(n, 3);
        ASSERT_TRUE(speed >= 3 && speed <= 40 && count >= 5 && count <= 12) << "level " << n;
        ASSERT_EQ(count, std::floor(count));
        // Levels 6, 11, 16 and so on sit at the same point of the wave, so they can be compared.
        // Neighbouring levels cannot, as speed falls from 6 to 4.5 between levels 5 and 6.
        if (n % 5 == 1) {
            ASSERT_GE(speed, lastSpeed) << "the waves must not fall back over the run";
            lastSpeed = speed;
        }
    }
    // Without the wave the speed reaches 40 at level 77, since 3 + 74 * 0.5 = 40, and the maximum
    // holds it there.
    EXPECT_DOUBLE_EQ(valueOf(engine::data::kMaxLevel, "speed").get<double>(), 40);
    EXPECT_EQ(valueOf(engine::data::kMaxLevel, "count"), 12);
    // The far end still loads: every value the rule gives passes the components' checks.
    Level level;
    engine::data::SetOverrides(level.world.engine, list.OverridesFor(engine::data::kMaxLevel));
    EXPECT_TRUE(
        engine::data::LoadFile(level.world.engine, level.world.scene(), "rich.json", level.errors))
        << Joined(level.errors);
    EXPECT_FLOAT_EQ(level.ProbeOf("Root")->speed, 40);
    EXPECT_EQ(level.ProbeOf("Root")->count, 12);
}

}  // namespace
}  // namespace data_test
