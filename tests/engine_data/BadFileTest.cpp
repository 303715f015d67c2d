// Each broken file is rejected with a message naming the file, the JSON path of the fault and
// what was expected there, and builds nothing: the scene keeps exactly what it had.
#include "DataFixture.h"
#include "TestComponents.h"

namespace data_test {
namespace {

// One row of the table below: a JSON text and the single message it has to produce. The test joins
// file, path and expected into its check, so all three must come from the same reported error.
struct BadCase {
    // Names the case in test output. It must stay unique even after punctuation and spaces are
    // turned into underscores.
    const char* what;
    const char* json;
    // Differs from bad.json only when the fault lies inside a template that the text refers to.
    const char* file;      // the file the message names
    // Keys and zero-based list indexes joined by slashes; a fault in the text as a whole is at
    // "/".
    const char* path;      // the JSON path in that file
    // Matched as an exact substring, so number formatting counts: a limit of a million has to read
    // 1e+06.
    const char* expected;  // a fragment of what the message says was expected
};

// One object "a" with a Probe, whose fields are `fields`.
#define PROBE(fields) \
    R"({"objects": [{"id": "a", "components": [{"type": "Probe", "fields": {)" fields "}}]}]}"

// Rows run from syntax through keys, field types, references, actions, parents and placement
// limits to templates. A parent cycle is expected at the object whose link closes the loop in list
// order: with a under b, b under c and c under b, the fault is at /objects/2/parent, not at a,
// which merely hangs below the loop. A template cycle is likewise expected in the file that leads
// back to the start, cycle_b.json, with the whole chain spelled out. A new row needs only the
// shortest text that shows its fault, as the test accepts further errors beside the wanted one.
const BadCase kCases[] = {
    {"truncated", R"({"objects": [{"id": "a")", "bad.json", "/", "expected valid JSON"},
    {"not json", "objects:", "bad.json", "/", "expected valid JSON"},
    {"no object list", R"({"objects": {}})", "bad.json", "/objects", "the list of objects"},
    {"unknown top-level key", R"({"objects": [], "object": []})", "bad.json", "/object",
     "unknown key"},
    {"unknown object key", R"({"objects": [{"nmae": "x"}]})", "bad.json", "/objects/0/nmae",
     "unknown key"},
    {"unknown component", R"({"objects": [{"components": [{"type": "Nope"}]}]})", "bad.json",
     "/objects/0/components/0/type", "'Nope' is unknown"},
    {"transform as component", R"({"objects": [{"components": [{"type": "Transform"}]}]})",
     "bad.json", "/objects/0/components/0/type", "other than the transform"},
    {"unknown field", PROBE(R"("sped": 1)"), "bad.json", "/objects/0/components/0/fields/sped",
     "field of Probe (flag, count, speed"},
    {"number for a list", PROBE(R"("weights": 3)"), "bad.json",
     "/objects/0/components/0/fields/weights", "expected a list of float, got an integer"},
    {"string for a number", PROBE(R"("speed": "fast")"), "bad.json",
     "/objects/0/components/0/fields/speed", "expected a number, got a string"},
    {"fraction for an int", PROBE(R"("count": 1.5)"), "bad.json",
     "/objects/0/components/0/fields/count", "expected an integer"},
    {"float out of range", PROBE(R"("speed": 1e300)"), "bad.json",
     "/objects/0/components/0/fields/speed", "within the range of a float"},
    {"short vector", PROBE(R"("offset": [1, 2])"), "bad.json",
     "/objects/0/components/0/fields/offset", "expected [x, y, z], got a list of 2"},
    {"bad list element", PROBE(R"("words": ["a", 2])"), "bad.json",
     "/objects/0/components/0/fields/words/1", "expected a string"},
    {"bad curve key", PROBE(R"("curve": [[0, 1], [1]])"), "bad.json",
     "/objects/0/components/0/fields/curve/1", "[time, value]"},
    {"dangling reference", PROBE(R"("other": {"ref": "ghost"})"), "bad.json",
     "/objects/0/components/0/fields/other/ref", "no object has id 'ghost'"},
    {"reference as a bare string", PROBE(R"("other": "a")"), "bad.json",
     "/objects/0/components/0/fields/other", "{\"ref\": id}"},
    {"object without the component",
     R"({"objects": [{"components": [{"type": "Probe", "fields": {"peer": {"ref": "b"}}}]},
                     {"id": "b"}]})",
     "bad.json", "/objects/0/components/0/fields/peer/ref", "a Probe, 'b' has none"},
    {"named component of the wrong type", PROBE(R"("anchor": {"ref": "a", "component": "Probe"})"),
     "bad.json", "/objects/0/components/0/fields/anchor/component",
     "expected a Transform, Probe is not one"},
    {"action with an unknown operation",
     PROBE(R"("onHit": [{"target": "a", "component": "Probe", "operation": "Explode"}])"),
     "bad.json", "/objects/0/components/0/fields/onHit/0/operation", "it has no 'Explode'"},
    {"bool action naming a plain operation",
     PROBE(R"("onToggle": [{"target": "a", "component": "Probe", "operation": "Ping"}])"),
     "bad.json", "/objects/0/components/0/fields/onToggle/0/operation", "taking a bool"},
    {"action on a missing component",
     PROBE(R"("onHit": [{"target": "a", "component": "Follower", "operation": "Ping"}])"),
     "bad.json", "/objects/0/components/0/fields/onHit/0/component", "it has no Follower"},
    {"duplicate id", R"({"objects": [{"id": "a"}, {"id": "a"}]})", "bad.json", "/objects/1/id",
     "'a' is used by an earlier object"},
    {"parent cycle", R"({"objects": [{"id": "a", "parent": "b"}, {"id": "b", "parent": "a"}]})",
     "bad.json", "/objects/1/parent", "makes a cycle"},
    {"parent cycle of three",
     R"({"objects": [{"id": "a", "parent": "c"}, {"id": "b", "parent": "a"},
                     {"id": "c", "parent": "b"}]})",
     "bad.json", "/objects/2/parent", "'b' makes a cycle"},
    {"parent cycle below a chain",
     R"({"objects": [{"id": "a", "parent": "b"}, {"id": "b", "parent": "c"},
                     {"id": "c", "parent": "b"}]})",
     "bad.json", "/objects/2/parent", "'b' makes a cycle"},
    {"own parent", R"({"objects": [{"id": "a", "parent": "a"}]})", "bad.json", "/objects/0/parent",
     "makes a cycle"},
    {"dangling parent", R"({"objects": [{"id": "a", "parent": "b"}]})", "bad.json",
     "/objects/0/parent", "no object has id 'b'"},
    {"layer out of range", R"({"objects": [{"layer": 40}]})", "bad.json", "/objects/0/layer",
     "from 0 to 31"},
    {"position on a rect object",
     R"({"objects": [{"rect": {}, "transform": {"position": [1, 2, 3]}}]})", "bad.json",
     "/objects/0/transform/position", "placed by rect.position"},
    {"rotation not three numbers", R"({"objects": [{"transform": {"rotation": 90}}]})", "bad.json",
     "/objects/0/transform/rotation", "Euler angles in degrees"},
    // Placements out of range: a child anchored far into a huge parent would be placed at NaN.
    {"huge rect size",
     R"({"objects": [{"id": "p", "rect": {"size": [1e30, 100]}},
                     {"parent": "p", "rect": {"anchorMin": [1e10, 0]}}]})",
     "bad.json", "/objects/0/rect/size/0", "expected a number from -1e+06 to 1e+06, got 1e+30"},
    {"anchor outside the parent", R"({"objects": [{"rect": {"anchorMax": [0.5, 1.5]}}]})",
     "bad.json", "/objects/0/rect/anchorMax/1", "from 0 to 1"},
    {"far pivot", R"({"objects": [{"rect": {"pivot": [-101, 0]}}]})", "bad.json",
     "/objects/0/rect/pivot/0", "from -100 to 100"},
    {"far anchored position", R"({"objects": [{"rect": {"position": [0, 2e6]}}]})", "bad.json",
     "/objects/0/rect/position/1", "from -1e+06 to 1e+06"},
    {"far position", R"({"objects": [{"transform": {"position": [0, 0, -3e38]}}]})", "bad.json",
     "/objects/0/transform/position/2", "from -1e+06 to 1e+06"},
    {"rotation of a thousand turns",
     R"({"objects": [{"transform": {"rotation": [0, 360000, 0]}}]})", "bad.json",
     "/objects/0/transform/rotation/1", "from -36000 to 36000"},
    {"huge scale", R"({"objects": [{"transform": {"scale": [1, 1, 1e6]}}]})", "bad.json",
     "/objects/0/transform/scale/2", "from -100000 to 100000"},
    {"missing required reference", R"({"objects": [{"components": [{"type": "Follower"}]}]})",
     "bad.json", "/objects/0/components/0/fields/target", "expected a transform to follow"},
    {"value its component rejects", PROBE(R"("speed": -1)"), "bad.json",
     "/objects/0/components/0/fields/speed", "expected a speed of 0 or more"},
    {"missing sound file", PROBE(R"("clip": {"sound": "sounds/nope.wav"})"), "bad.json",
     "/objects/0/components/0/fields/clip/sound", "'sounds/nope.wav' does not exist"},
    {"unknown template file", PROBE(R"("spawn": {"template": "templates/nope.json"})"), "bad.json",
     "/objects/0/components/0/fields/spawn/template", "'templates/nope.json' was not found"},
    {"template with its own fault", PROBE(R"("spawn": {"template": "templates/broken.json"})"),
     "templates/broken.json", "/objects/0/components/0/fields/sped", "it has no 'sped'"},
    {"template that uses itself", PROBE(R"("spawn": {"template": "templates/cycle_a.json"})"),
     "templates/cycle_b.json", "/objects/0/components/0/fields/spawn/template",
     "templates/cycle_a.json -> templates/cycle_b.json -> templates/cycle_a.json"},
    {"template with two roots", PROBE(R"("spawn": {"template": "templates/two_roots.json"})"),
     "templates/two_roots.json", "/objects", "'Second' is a second one"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadCase. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.what;
}

// DataTest supplies the world, and WithParamInterface adds GetParam to it, which lets the plain
// TEST_F tests below share the same fixture.
class BadFile : public DataTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadFile, IsRejectedWithItsMessageAndBuildsNothing) {
    const BadCase& c = GetParam();
    // Gives the scene something to lose: in an empty scene, a failed load that wiped existing
    // objects would go unnoticed.
    world.Create("AlreadyThere");
    size_t objects = world.scene().ObjectCount();
    // Templates live in a scene of their own, so it is counted separately. Both counts are taken
    // before the load, as the comparison at the end relies on them.
    size_t templates = world.engine.templates().ObjectCount();

    std::vector<std::string> errors;
    EXPECT_FALSE(
        engine::data::LoadFromString(world.engine, world.scene(), c.json, "bad.json", errors));

    // For the layer case this gives "bad.json: /objects/0/layer: ".
    std::string prefix = std::string(c.file) + ": " + c.path + ": ";
    bool found = false;
    // rfind with position 0 can match only at the start, so the message must begin with the file
    // and path. The expected fragment may sit anywhere, but in that same message; a right path in
    // one error and right wording in another do not count.
    for (auto& e : errors)
        found = found || (e.rfind(prefix, 0) == 0 && e.find(c.expected) != std::string::npos);
    // On failure, prints the wanted text and then every error received, which is usually enough to
    // see whether the path or the wording moved.
    EXPECT_TRUE(found) << "wanted " << prefix << "..." << c.expected << "\ngot:\n"
                       << Joined(errors);
    // Equal counts show that neither the faulty object nor its valid neighbours were left behind,
    // as with the two-object cases where only one entry is wrong.
    EXPECT_EQ(world.scene().ObjectCount(), objects);
    EXPECT_EQ(world.engine.templates().ObjectCount(), templates) << "a failed template is not kept";
}

INSTANTIATE_TEST_SUITE_P(Cases, BadFile, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BadCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name and requires each to be unique. "unknown top-level
                             // key" becomes unknown_top_level_key.
                             std::string name;
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char can hold.
                             for (const char* p = info.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST_F(DataTest, EveryProblemOfAFileIsReportedAtOnce) {
    std::vector<std::string> errors;
    // Three independent faults in one fields object: a string for the number speed, a string for
    // the integer count, and a key that Probe does not have.
    const char* json = PROBE(R"("speed": "x", "count": "y", "nope": 1)");
    EXPECT_FALSE(
        engine::data::LoadFromString(world.engine, world.scene(), json, "bad.json", errors));
    // An exact count, so it fails both when loading stops at the first fault and when one fault is
    // reported twice.
    EXPECT_EQ(errors.size(), 3u) << Joined(errors);
}

TEST_F(DataTest, AFailedTemplateLoadsOnceFixed) {
    // A template that failed is not cached as failed: the next use reads the file again.
    std::vector<std::string> errors;
    // A failed load is signalled twice, by the null result and by the messages added to errors.
    EXPECT_EQ(engine::data::LoadTemplate(world.engine, "templates/broken.json", errors), nullptr);
    EXPECT_FALSE(errors.empty());
    // Dropped so that, if the next load fails, the printed errors belong to that load alone.
    errors.clear();
    engine::GameObject* bullet =
        engine::data::LoadTemplate(world.engine, "templates/bullet.json", errors);
    // Must be an ASSERT: the pointer is dereferenced at the end of the test, so going on with null
    // would crash.
    ASSERT_NE(bullet, nullptr) << Joined(errors);
    // Compares pointers, not contents: "./templates//bullet.json" has to resolve to the object
    // already loaded, since a second copy would have another address.
    EXPECT_EQ(engine::data::LoadTemplate(world.engine, "./templates//bullet.json", errors), bullet)
        << "the same file under another spelling is the same template";
    // Reads the Probe on the template object itself, which has been loaded but not spawned into
    // the scene here.
    EXPECT_EQ(bullet->GetComponent<Probe>()->peerSpeedAtAwake, -1) << "templates never wake";
}

}  // namespace
}  // namespace data_test
