// Loading a scene sets every kind of field as written, and a dump loads back into an equal
// scene: load -> dump -> load -> dump gives the same dump.
#include <fstream>
#include <limits>

#include "DataFixture.h"
#include "TestComponents.h"

namespace data_test {
namespace {

using engine::Vec3;
using nlohmann::json;

json ReadJson(const std::string& file) {
    std::ifstream in(std::string(NAILRUSH_TEST_DATA) + "/" + file);
    return json::parse(in);
}

// Returns a pointer into the dump, which must outlive it, or null when no object has the id.
const json* FindById(const json& dump, const std::string& id) {
    for (auto& o : dump["objects"])
        if (o["id"] == id)
            return &o;
    return nullptr;
}

class RoundTrip : public DataTest {};

TEST_F(RoundTrip, DumpHoldsEveryValueTheFileSet) {
    Load("rich.json");
    json source = ReadJson("rich.json");
    json dump = engine::data::DumpScene(world.scene());
    // The file writes values as the dumper does, so each one it sets must come back unchanged;
    // a loader that skipped a kind would leave the default there instead.
    for (auto& object : source["objects"]) {
        const json* dumped = FindById(dump, object["id"]);
        ASSERT_NE(dumped, nullptr) << object["id"];
        // Only keys that the file writes are compared. The dump may hold more, such as defaults
        // the file leaves out.
        for (const char* key : {"name", "tag", "layer", "active", "parent"})
            if (object.contains(key)) {
                EXPECT_EQ((*dumped)[key], object[key]) << object["id"] << " " << key;
            }
        for (const char* part : {"transform", "rect"}) {
            // An object without this section gives an empty one here, so the loop below simply has
            // nothing to compare.
            json placement = object.value(part, json::object());
            for (auto& [key, value] : placement.items())
                EXPECT_EQ((*dumped)[part][key], value) << object["id"] << " " << part << "." << key;
        }
        if (!object.contains("components"))
            continue;
        for (size_t i = 0; i < object["components"].size(); ++i) {
            const json& c = object["components"][i];
            // Components are matched by position, so the dump has to keep them in the order of the
            // file.
            const json& d = (*dumped)["components"][i];
            EXPECT_EQ(d["type"], c["type"]);
            // A missing "enabled" means true on both sides, so it makes no difference whether the
            // file or the dump leaves it out.
            EXPECT_EQ(d.value("enabled", true), c.value("enabled", true));
            json fields = c.value("fields", json::object());
            for (auto& [name, value] : fields.items()) {
                if (name == "hits")
                    continue;  // read-only: the loader ignores it
                EXPECT_EQ(d["fields"][name], value) << object["id"] << "." << name;
            }
        }
    }
}

TEST_F(RoundTrip, LoadedObjectsAreWiredAndPlaced) {
    Load("rich.json");
    auto* root = Object("Root")->GetComponent<Probe>();
    auto* child = Object("Child")->GetComponent<Probe>();
    engine::GameObject* grandchild = Object("Grandchild");
    EXPECT_EQ(root->anchor.Get(), &Object("Child")->transform());
    EXPECT_EQ(root->peer.Get(), child);
    EXPECT_EQ(root->other.Get(), grandchild);
    EXPECT_EQ(root->hits, 0) << "read-only fields are not loaded";
    ASSERT_NE(root->spawn.Get(), nullptr);
    // Templates live in a scene of their own, apart from the objects of the loaded scene.
    EXPECT_EQ(&root->spawn.Get()->scene(), &world.engine.templates());
    EXPECT_EQ(root->spawns[0].Get(), root->spawn.Get()) << "a template is loaded once";
    EXPECT_TRUE(root->spawns[1].Empty());

    // Awake ran after the whole file was configured, although the peer comes later in it.
    EXPECT_FLOAT_EQ(root->peerSpeedAtAwake, 4.5f);
    // The actions in the file lead to Ping and SetToggle on Child, the two operations registered
    // for Probe, so invoking them on Root must change Child's counters.
    root->onHit.Invoke();
    root->onToggle.Invoke(true);
    EXPECT_EQ(child->pings, 1);
    EXPECT_TRUE(child->lastToggle);

    EXPECT_FALSE(grandchild->ActiveSelf());
    EXPECT_FALSE(grandchild->GetComponent<Probe>()->Enabled());
    EXPECT_EQ(&grandchild->transform().Parent()->gameObject(), Object("Child"));
    EXPECT_TRUE(
        engine::Approximately(Object("Root")->transform().LocalEulerAngles(), Vec3(0, 90, 0)));

    // The cast to a reference throws if Button was given a plain Transform instead of a
    // RectTransform.
    auto& button = dynamic_cast<engine::RectTransform&>(Object("Button")->transform());
    engine::Rect r = button.ScreenRect();
    // A width of 300 centred on x = 540 puts the left edge at 540 - 150 = 390.
    EXPECT_FLOAT_EQ(r.x, 540 - 150);
    EXPECT_FLOAT_EQ(r.y, 200);
    EXPECT_FLOAT_EQ(r.width, 300);
    auto* user = Object("Button")->GetComponent<MarkerUser>();
    EXPECT_EQ(user->marker.Get(), Object("Child")->GetComponent<RedMarker>())
        << "an abstract reference takes the first component of that kind";
}

TEST_F(RoundTrip, DumpOfALoadedDumpIsTheSame) {
    Load("rich.json");
    json first = engine::data::DumpScene(world.scene());

    // The first dump is an independent json value, so it survives the reset that replaces the
    // scene it came from.
    engine::Scene& again = world.engine.ResetScene("Again");
    std::vector<std::string> errors;
    ASSERT_TRUE(
        engine::data::LoadFromString(world.engine, again, first.dump(2), "dump.json", errors))
        << Joined(errors);
    json second = engine::data::DumpScene(again);
    EXPECT_EQ(first.dump(2), second.dump(2));
}

// Files at the edges of what the loader accepts: each one loads, and its dump loads back and
// dumps to the same text.
struct EdgeCase {
    // Serves both as the printed form of the case and, with other characters replaced, as part of
    // its test name.
    const char* what;
    const char* json;
};
// GoogleTest finds this by argument-dependent lookup. Without it, a case would be printed as the
// raw bytes of its two pointers.
void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.what;
}

// Several values have no exact float, so dumps are compared with each other and not with this
// text. As floats, 16777217 becomes 16777216, 1e-45 becomes the smallest denormal of about
// 1.4e-45, and 5e-46, less than half of that, becomes 0.
const EdgeCase kEdges[] = {
    {"largest floats", R"({"objects": [{"components": [{"type": "Probe", "fields": {
        "speed": 3.4028235e+38, "weights": [3.4028235e+38, -3.4028235e+38, 3.4028234663852886e+38],
        "offset": [3.4028235e+38, -3.4028235e+38, 0], "tint": [3.4028235e+38, 0, 0, 1],
        "curve": [[0, 3.4028235e+38, -3.4028235e+38, 3.4028235e+38]]}}]}]})"},
    {"smallest floats", R"({"objects": [{"components": [{"type": "Probe", "fields": {
        "speed": 1e-45, "weights": [1.4e-45, -1e-45, 1.17549435e-38, -0.0, 5e-46]}}]}]})"},
    {"placement at the edges", R"({"objects": [{"transform": {
        "position": [1000000, -1000000, 1e-45],
        "rotation": [36000, -720.5, 359.9999], "scale": [100000, 1e-45, -0.0]}}]})"},
    {"integers at the edges", R"({"objects": [{"layer": 31, "components": [{"type": "Probe",
        "fields": {"count": 2147483647}}, {"type": "Probe", "fields": {"count": -2147483648}}]}]})"},
    {"large whole floats", R"({"objects": [{"components": [{"type": "Probe", "fields": {
        "weights": [999999999, 1000000000, 16777217, -1e9, 1e18]}}]}]})"},
};

// Rects at the edges of their ranges, nested: every rectangle and position the engine works out
// down the chain stays finite, so the dump holds no null and loads again.
std::string RectChain(int depth) {
    std::string objects;
    for (int i = 0; i < depth; ++i) {
        // Each rect is the child of the one before it. A depth of 2 gives r0 without a parent,
        // then a comma and r1 with parent r0, so extreme sizes and offsets build up down the
        // chain.
        objects += std::string(i ? "," : "") + R"({"id": "r)" + std::to_string(i) + "\"" +
                   (i ? R"(, "parent": "r)" + std::to_string(i - 1) + "\"" : "") +
                   R"(, "rect": {"anchorMin": [0, 1], "anchorMax": [1, 0], "pivot": [100, -100],
                    "size": [1000000, -1000000], "position": [1000000, -1000000]}})";
    }
    return R"({"objects": [)" + objects + "]}";
}

class Edges : public DataTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(Edges, LoadAndDumpToTheSameTextAgain) {
    std::vector<std::string> errors;
    engine::Scene& first = world.engine.ResetScene("First");
    ASSERT_TRUE(
        engine::data::LoadFromString(world.engine, first, GetParam().json, "edge.json", errors))
        << Joined(errors);
    // The dump is taken as text before the next ResetScene, which discards the first scene.
    std::string dump = engine::data::DumpScene(first).dump();
    engine::Scene& second = world.engine.ResetScene("Second");
    ASSERT_TRUE(engine::data::LoadFromString(world.engine, second, dump, "dump.json", errors))
        << dump << "\n"
        << Joined(errors);
    EXPECT_EQ(engine::data::DumpScene(second).dump(), dump);
}

INSTANTIATE_TEST_SUITE_P(Cases, Edges, ::testing::ValuesIn(kEdges),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so
                             // "largest floats" becomes "largest_floats". Two labels that differ
                             // only in replaced characters would clash. The cast is needed because
                             // isalnum is undefined for negative char values.
                             for (const char* p = info.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST_F(DataTest, RectsAtTheEdgesOfTheirRangesDumpAndLoadAgain) {
    // A lone rect, one parent and child, and two long chains, as values that stay finite at one
    // level could still overflow further down.
    for (int depth : {1, 2, 50, 999}) {
        SCOPED_TRACE(depth);
        std::vector<std::string> errors;
        engine::Scene& first = world.engine.ResetScene("First");
        ASSERT_TRUE(
            engine::data::LoadFromString(world.engine, first, RectChain(depth), "r.json", errors))
            << Joined(errors);
        const std::string dump = engine::data::DumpScene(first).dump();
        // The json library writes infinity and NaN as null, so finding that word reveals a number
        // that is not finite.
        EXPECT_EQ(dump.find("null"), std::string::npos);
        engine::Scene& second = world.engine.ResetScene("Second");
        ASSERT_TRUE(engine::data::LoadFromString(world.engine, second, dump, "dump.json", errors))
            << Joined(errors).substr(0, 2000);
    }
}

TEST_F(DataTest, TheLargestFloatReadsBackFromItsShortestSpelling) {
    // 3.4028235e+38 is a little above FLT_MAX as a double, yet names it.
    std::vector<std::string> errors;
    const char* json = R"({"objects": [{"id": "a", "components": [{"type": "Probe",
        "fields": {"speed": 3.4028235e+38}}]}]})";
    ASSERT_TRUE(engine::data::LoadFromString(world.engine, world.scene(), json, "f.json", errors))
        << Joined(errors);
    EXPECT_EQ(Object("a")->GetComponent<Probe>()->speed, std::numeric_limits<float>::max());
    // Text rounds to the nearest float, and the limit is halfway between FLT_MAX and the next
    // step, at about 3.402823568e+38. 3.4028235e+38 lies below it and reads as FLT_MAX, while
    // -3.40282357e+38 is just past it in size and must be refused.
    for (const char* beyond : {"3.4028236e+38", "-3.40282357e+38", "1e39"}) {
        errors.clear();
        std::string text = std::string(R"({"objects": [{"components": [{"type": "Probe",
            "fields": {"speed": )") +
                           beyond + "}}]}]}";
        EXPECT_FALSE(
            engine::data::LoadFromString(world.engine, world.scene(), text, "f.json", errors))
            << beyond;
    }
}

}  // namespace
}  // namespace data_test
