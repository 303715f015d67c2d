// A scene file may name any path and hold any text. Whatever it names, the loader reads only
// regular files of a bounded size inside the assets folder, never waits on a FIFO or a device,
// never repeats the bytes of a file that is not a scene file, and never recurses without bound.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "DataFixture.h"
#include "TestComponents.h"
#include "engine/data/LoadLimits.h"

namespace data_test {
namespace {

namespace fs = std::filesystem;

// Text that no message may ever contain: it sits only in files the loader must not read as
// scenes. Were one loaded, its unknown id would be quoted in the error.
constexpr const char* kSecret = "TOPSECRET";

void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A scene of one object with a Probe whose fields are `fields`.
std::string ProbeText(const std::string& fields) {
    return R"({"objects": [{"id": "a", "components": [{"type": "Probe", "fields": {)" + fields +
           "}}]}]}";
}

// An assets folder of its own in a temporary folder, beside a folder outside it.
class UntrustedFile : public ::testing::Test {
protected:
    UntrustedFile() {
        char pattern[] = "/tmp/loader-test-XXXXXX";
        _base = mkdtemp(pattern);
        assets = _base / "assets";
        outside = _base / "outside";
        fs::create_directories(assets / "templates");
        fs::create_directories(assets / "sounds");
        fs::create_directories(outside);
        engine::data::SetAssetsRoot(world.engine, assets.string());

        Write(assets / "templates/ok.json", R"({"objects": [{"id": "ok"}]})");
        Write(assets / "sounds/ok.wav", "RIFF");
        // Not JSON, and holding text that must not be echoed back.
        Write(assets / "sounds/secret.wav", std::string("RIFF\x01\x02") + kSecret + " data");
        const std::string secretScene =
            std::string(R"({"objects": [{"id": "x", "parent": ")") + kSecret + R"("}]})";
        Write(outside / "secret.json", secretScene);
        Write(outside / "secret.wav", "RIFF");
        fs::create_symlink(outside / "secret.json", assets / "templates/link_out.json");
        fs::create_symlink(outside / "secret.wav", assets / "sounds/link_out.wav");
        fs::create_symlink(outside, assets / "templates/outdir");
        fs::create_symlink("/dev/zero", assets / "templates/zero.json");
        fs::create_symlink("ok.json", assets / "templates/alias.json");
        EXPECT_EQ(mkfifo((assets / "templates/fifo.json").c_str(), 0600), 0);
        EXPECT_EQ(mkfifo((assets / "sounds/fifo.wav").c_str(), 0600), 0);
        fs::create_directories(assets / "templates/folder.json");
        // Sparse: as large as it says without taking the disk space.
        fs::path huge = assets / "templates/huge.json";
        Write(huge, "");
        fs::resize_file(huge, engine::data::kMaxSceneFileBytes + 1);
    }
    ~UntrustedFile() override { fs::remove_all(_base); }

    // Loads a scene whose one Probe sets `field` to `value`.
    bool LoadProbe(const std::string& field, const std::string& value) {
        errors.clear();
        return engine::data::LoadFromString(world.engine, world.scene(),
                                            ProbeText("\"" + field + "\": " + value), "scene.json",
                                            errors);
    }

    std::string Joined() const {
        std::string out;
        for (auto& e : errors)
            out += e + "\n";
        return out;
    }

    testing_support::World world;
    fs::path assets, outside;
    std::vector<std::string> errors;

private:
    fs::path _base;
};

struct PathCase {
    const char* what;
    const char* field;     // spawn (a template) or clip (a sound)
    const char* value;     // the path as the file writes it, JSON-escaped
    const char* expected;  // a fragment of the message at the field
};

const PathCase kPaths[] = {
    {"template climbing out", "spawn", "../outside/secret.json", "stays inside the assets folder"},
    {"template climbing out midway", "spawn", "templates/../../outside/secret.json",
     "stays inside the assets folder"},
    {"template by absolute path", "spawn", "/etc/passwd", "'/etc/passwd' is absolute"},
    {"template linked outside", "spawn", "templates/link_out.json",
     "stays inside the assets folder"},
    {"template in a folder linked outside", "spawn", "templates/outdir/secret.json",
     "stays inside the assets folder"},
    {"template linked to a device", "spawn", "templates/zero.json",
     "stays inside the assets folder"},
    {"template that is a FIFO", "spawn", "templates/fifo.json", "is not a regular file"},
    {"template that is a folder", "spawn", "templates/folder.json", "is a folder"},
    {"template that is huge", "spawn", "templates/huge.json", "larger than the limit"},
    {"template that is the folder itself", "spawn", ".", "stays inside the assets folder"},
    {"template with a NUL in its path", "spawn", "templates/ok.json\\u0000x",
     "relative to the assets folder"},
    {"sound file as a template", "spawn", "sounds/secret.wav",
     "'sounds/secret.wav' has the errors above"},
    {"sound climbing out", "clip", "../outside/secret.wav", "stays inside the assets folder"},
    {"sound by absolute path", "clip", "/dev/zero", "'/dev/zero' is absolute"},
    {"sound linked outside", "clip", "sounds/link_out.wav", "stays inside the assets folder"},
    {"sound that is a FIFO", "clip", "sounds/fifo.wav", "is not a regular file"},
    {"sound that is a folder", "clip", "templates", "is not a regular file"},
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.what;
}

class PathCases : public UntrustedFile, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathCases, AreRefusedAtTheFieldWithoutReadingOrEchoing) {
    const PathCase& c = GetParam();
    std::string key = std::string(c.field) == "spawn" ? "template" : "sound";
    EXPECT_FALSE(LoadProbe(c.field, "{\"" + key + "\": \"" + c.value + "\"}"));
    std::string at = std::string("/objects/0/components/0/fields/") + c.field + "/" + key + ": ";
    bool found = false;
    for (auto& e : errors)
        found =
            found || (e.find(at) != std::string::npos && e.find(c.expected) != std::string::npos);
    EXPECT_TRUE(found) << "wanted " << at << "..." << c.expected << "\ngot:\n" << Joined();
    EXPECT_EQ(Joined().find(kSecret), std::string::npos) << Joined();
    EXPECT_EQ(world.engine.templates().ObjectCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, PathCases, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<PathCase>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST_F(UntrustedFile, PathsThatStayInsideLoad) {
    EXPECT_TRUE(LoadProbe("spawn", R"({"template": "templates/alias.json"})")) << Joined();
    EXPECT_TRUE(LoadProbe("spawn", R"({"template": "sounds/../templates/ok.json"})")) << Joined();
    EXPECT_TRUE(LoadProbe("clip", R"({"sound": "sounds/ok.wav"})")) << Joined();
}

TEST_F(UntrustedFile, AnAssetsFolderReachedThroughALinkStillWorks) {
    fs::path linked = outside / "assets_link";
    fs::create_symlink(assets, linked);
    engine::data::SetAssetsRoot(world.engine, linked.string());
    EXPECT_TRUE(LoadProbe("spawn", R"({"template": "templates/ok.json"})")) << Joined();
    EXPECT_FALSE(LoadProbe("spawn", R"({"template": "templates/link_out.json"})"));
}

// A load remembers where each path led; the next load must follow the links again.
TEST_F(UntrustedFile, ALinkRepointedOutsideBetweenLoadsIsRefusedOnTheNextLoad) {
    fs::create_symlink("ok.wav", assets / "sounds/moving.wav");
    EXPECT_TRUE(LoadProbe("clip", R"({"sound": "sounds/moving.wav"})")) << Joined();
    fs::remove(assets / "sounds/moving.wav");
    fs::create_symlink(outside / "secret.wav", assets / "sounds/moving.wav");
    EXPECT_FALSE(LoadProbe("clip", R"({"sound": "sounds/moving.wav"})"));
    EXPECT_NE(Joined().find("leads out of it"), std::string::npos) << Joined();
}

TEST_F(UntrustedFile, SceneFilesThatAreNotRegularFilesAreRefusedAtOnce) {
    // The program names these itself, so an absolute path is allowed; what it names is not.
    struct {
        std::string path;
        const char* expected;
    } cases[] = {
        {(assets / "templates/fifo.json").string(), "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {"templates", "is a folder"},
        {"templates/huge.json", "larger than the limit"},
        {"scenes/none.json", "was not found"},
    };
    for (auto& c : cases) {
        errors.clear();
        EXPECT_FALSE(engine::data::LoadFile(world.engine, world.scene(), c.path, errors));
        ASSERT_EQ(errors.size(), 1u) << c.path;
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    }
}

TEST_F(UntrustedFile, TextThatIsNotJsonIsNotQuoted) {
    std::string text = std::string("{\"objects\": [") + kSecret + "]}";
    EXPECT_FALSE(engine::data::LoadFromString(world.engine, world.scene(), text, "s.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("s.json: /: expected valid JSON, line 1, column 14"),
              std::string::npos)
        << errors[0];
    EXPECT_EQ(errors[0].find(kSecret), std::string::npos) << errors[0];
}

// The template t<i> uses t<i+1> (twice when `twice`); the last one, t<n-1>, has a Probe with
// `lastFields`.
void WriteChain(const fs::path& folder, int n, bool twice, const std::string& lastFields) {
    for (int i = 0; i < n; ++i) {
        std::string next = "\"templates/t" + std::to_string(i + 1) + ".json\"";
        std::string fields = i + 1 == n ? lastFields
                                        : "\"spawns\": [{\"template\": " + next + "}" +
                                              (twice ? ", {\"template\": " + next + "}" : "") + "]";
        Write(folder / ("templates/t" + std::to_string(i) + ".json"),
              R"({"objects": [{"id": "t", "components": [{"type": "Probe", "fields": {)" + fields +
                  "}}]}]}");
    }
}

TEST_F(UntrustedFile, TemplatesNestUpToTheLimit) {
    const int limit = engine::data::kMaxTemplateNesting;
    WriteChain(assets, limit, false, "");
    EXPECT_TRUE(LoadProbe("spawn", R"({"template": "templates/t0.json"})")) << Joined();
    EXPECT_EQ(world.engine.templates().ObjectCount(), static_cast<size_t>(limit));
}

TEST_F(UntrustedFile, AChainOfThousandsOfTemplatesIsRefusedAtTheLimit) {
    // Every file of the chain exists: only the limit stops the loader going down it.
    WriteChain(assets, 3000, false, "");
    EXPECT_FALSE(LoadProbe("spawn", R"({"template": "templates/t0.json"})"));
    std::string last = "templates/t" + std::to_string(engine::data::kMaxTemplateNesting) + ".json";
    EXPECT_NE(Joined().find("nested at most " + std::to_string(engine::data::kMaxTemplateNesting) +
                            " deep: "),
              std::string::npos)
        << Joined();
    EXPECT_NE(Joined().find("-> " + last), std::string::npos) << Joined();
    EXPECT_EQ(world.engine.templates().ObjectCount(), 0u);
}

TEST_F(UntrustedFile, ATemplateUsedManyTimesFailsOnce) {
    // Each template uses the next one twice: tried afresh at every use, the broken last one
    // would be loaded 2^20 times and reported as often.
    WriteChain(assets, 21, true, R"("speed": -1)");
    EXPECT_FALSE(LoadProbe("spawn", R"({"template": "templates/t0.json"})"));
    EXPECT_LT(errors.size(), 100u) << Joined();
    EXPECT_NE(Joined().find("templates/t20.json: /objects/0/components/0/fields/speed"),
              std::string::npos)
        << Joined();
}

TEST_F(UntrustedFile, NestingOfListsAndObjectsIsBounded) {
    // The document, its list, an object, its components, a component and its fields: six levels
    // above a field's value.
    const int room = engine::data::kMaxJsonDepth - 6;
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    struct {
        const char* what;
        std::string text;
        const char* expected;  // null: accepted
    } cases[] = {
        {"a field value at the limit", ProbeText(R"("weights": )" + nested(room)),
         "expected a number, got a list"},
        {"a field value past the limit", ProbeText(R"("weights": )" + nested(room + 1)),
         "deep.json: /: expected lists and objects nested at most"},
        {"a hundred thousand levels", nested(100000), "line 1, column 65 goes deeper"},
        {"brackets inside a string", ProbeText(R"("label": ")" + std::string(200, '[') + "\""),
         nullptr},
        {"an escaped quote before brackets",
         ProbeText(R"("label": "\")" + std::string(200, '{') + "\""), nullptr},
    };
    for (auto& c : cases) {
        errors.clear();
        bool ok =
            engine::data::LoadFromString(world.engine, world.scene(), c.text, "deep.json", errors);
        EXPECT_EQ(ok, c.expected == nullptr) << c.what << "\n" << Joined();
        if (c.expected) {
            EXPECT_NE(Joined().find(c.expected), std::string::npos) << c.what << "\n" << Joined();
        }
    }
}

}  // namespace
}  // namespace data_test
