#include "engine/storage/SettingsStore.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/storage/FileLock.h"
#include "support/TestFiles.h"

namespace engine {
namespace {

using test::CountWarnings;
using test::NamesIn;
using test::PermissionsBind;
using test::ReadText;
using test::StderrCapture;
using test::WriteText;
namespace fs = std::filesystem;

bool PermissionsCanBind() {
    return PermissionsBind().Holds();
}

// What a settings folder holds after writes: the file and its lock file, no temporary files.
const std::set<std::string> kSettled = {"settings.json", "settings.json.lock"};

class SettingsStoreTest : public test::TempDirTest {
protected:
    fs::path File() const { return _dir / "settings.json"; }

    // Stores one value, then makes writes fail while `fault` lives, and checks that the file on
    // disk is untouched, no temporary file is left, the new values live on in memory and one
    // warning was given; once the fault is gone, the next write stores everything.
    void CheckFailedWritesLoseNothing(const std::function<std::function<void()>()>& fault) {
        SettingsStore store(File());
        store.SetInt("kept", 7);
        const std::string before = ReadText(File());
        const std::string longKey(200, 'k');  // makes the new file larger than the old one

        StderrCapture err;
        const std::function<void()> undo = fault();
        store.SetInt(longKey, 1);
        store.SetInt("kept", 8);
        undo();
        const std::string warnings = err.Take();

        EXPECT_EQ(CountWarnings(warnings), 1) << warnings;
        EXPECT_EQ(ReadText(File()), before);
        EXPECT_EQ(NamesIn(_dir), kSettled);
        EXPECT_EQ(store.GetInt(longKey, 0), 1);
        EXPECT_EQ(store.GetInt("kept", 0), 8);

        store.SetInt("later", 2);
        SettingsStore reread(File());
        reread.Load();
        EXPECT_EQ(reread.GetInt(longKey, 0), 1);
        EXPECT_EQ(reread.GetInt("kept", 0), 8);
        EXPECT_EQ(reread.GetInt("later", 0), 2);
    }
};

TEST_F(SettingsStoreTest, ValuesSurviveAReloadAsReadableJson) {
    const fs::path file = _dir / "not" / "there" / "yet" / "settings.json";
    SettingsStore store(file);
    store.SetInt("sound", 1);
    store.SetInt("volume", -40);
    store.SetInt("sound", 0);  // written again with the same key

    SettingsStore reread(file);
    reread.Load();
    EXPECT_TRUE(reread.Has("sound"));
    EXPECT_EQ(reread.GetInt("sound", 5), 0);
    EXPECT_EQ(reread.GetInt("volume", 5), -40);
    EXPECT_FALSE(reread.Has("music"));
    EXPECT_EQ(reread.GetInt("music", 5), 5);

    const std::string text = ReadText(file);
    EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json({{"sound", 0}, {"volume", -40}}));
    EXPECT_NE(text.find('\n'), text.rfind('\n')) << "one key per line, for people to read";
    EXPECT_EQ(NamesIn(file.parent_path()), kSettled);
}

TEST_F(SettingsStoreTest, LoadReplacesWhatIsInMemory) {
    WriteText(File(), R"({"a": 1})");
    SettingsStore store(File());
    store.Load();
    WriteText(File(), R"({"b": 2})");
    store.Load();
    EXPECT_FALSE(store.Has("a"));
    EXPECT_EQ(store.GetInt("b", 0), 2);
}

TEST_F(SettingsStoreTest, BadFileLoadsEmptyWithOneWarningAndIsLeftAlone) {
    enum class Make { Nothing, File, Folder, UnreadableFile };
    struct Case {
        const char* name;
        Make make;
        const char* content = "";
    };
    const Case cases[] = {
        {"missing", Make::Nothing},
        {"empty", Make::File, ""},
        {"not JSON", Make::File, R"({"a": 1,)"},
        {"not an object", Make::File, "[1, 2]"},
        {"a folder", Make::Folder},
        {"no read permission", Make::UnreadableFile, R"({"a": 1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool unreadable = c.make == Make::UnreadableFile;
        if (unreadable && !PermissionsCanBind()) {
            continue;
        }
        fs::remove_all(File());
        if (c.make == Make::Folder) {
            fs::create_directory(File());
        } else if (c.make != Make::Nothing) {
            WriteText(File(), c.content);
        }
        if (c.make == Make::UnreadableFile) {
            fs::permissions(File(), fs::perms::none);
        }

        SettingsStore store(File());
        StderrCapture err;
        {
            std::optional<PermissionsBind> bind;
            if (unreadable) {
                bind.emplace();
            }
            store.Load();
        }
        const std::string warnings = err.Take();

        EXPECT_EQ(CountWarnings(warnings), 1) << warnings;
        EXPECT_NE(warnings.find(File().string()), std::string::npos) << warnings;
        EXPECT_FALSE(store.Has("a"));
        // Only what is there and cannot be read is kept from the next write.
        EXPECT_EQ(store.IsFileUnreadable(), unreadable || c.make == Make::Folder);
        EXPECT_EQ(fs::exists(File()), c.make != Make::Nothing);
        if (c.make == Make::File || c.make == Make::UnreadableFile) {
            fs::permissions(File(), fs::perms::owner_read, fs::perm_options::add);
            EXPECT_EQ(ReadText(File()), c.content);
        }
    }
}

// A file with no read permission in a folder the store may write: replacing the file would lose
// what it holds, so writes stay in memory, quietly after the first warning, until the file can
// be read again; then the file's keys and the new values go to disk together.
TEST_F(SettingsStoreTest, AnUnreadableFileIsNeverReplaced) {
    if (!PermissionsCanBind()) {
        GTEST_SKIP() << "cannot give up root's power over file permissions";
    }
    ASSERT_EQ(chown(_dir.c_str(), PermissionsBind::User(), static_cast<gid_t>(-1)), 0);
    const std::string before = R"({"other": 5, "a": 9})";
    WriteText(File(), before);
    fs::permissions(File(), fs::perms::none);

    SettingsStore store(File());
    StderrCapture err;
    {
        PermissionsBind bind;
        store.Load();
        store.SetInt("a", 1);
        store.SetInt("a", 2);
        store.SetInt("b", 3);
    }
    const std::string warnings = err.Take();

    EXPECT_EQ(CountWarnings(warnings), 1) << warnings;
    EXPECT_EQ(store.GetInt("a", 0), 2);
    EXPECT_EQ(store.GetInt("b", 0), 3);
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadText(File()), before);
    EXPECT_EQ(NamesIn(_dir), kSettled);

    store.SetInt("c", 4);
    EXPECT_FALSE(store.IsFileUnreadable());
    EXPECT_EQ(nlohmann::json::parse(ReadText(File())),
              nlohmann::json({{"other", 5}, {"a", 2}, {"b", 3}, {"c", 4}}));
}

// What is at the path may be no settings file at all: a FIFO (which would hold the start up
// until something writes to it), a link to a device that never ends, a huge file. Each loads
// empty at once with one warning naming why, and is left as it is by every later write.
TEST_F(SettingsStoreTest, WhatIsNoPlainFileLoadsEmptyAtOnceAndIsLeftAlone) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* fragment;
    };
    const Case cases[] = {
        {"fifo", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); },
         "it is not a regular file"},
        {"device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         "it is not a regular file"},
        {"huge",
         [](const fs::path& f) {
             WriteText(f, "{}");
             fs::resize_file(f, 4u << 20);  // sparse: no disk used
         },
         "larger than the limit of 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = _dir / c.name;
        fs::create_directory(folder);
        const fs::path file = folder / "settings.json";
        c.make(file);
        const fs::file_status before = fs::symlink_status(file);
        SettingsStore store(file);
        StderrCapture err;
        store.Load();
        store.SetInt("a", 1);
        const std::string warnings = err.Take();
        EXPECT_EQ(CountWarnings(warnings), 1) << warnings;
        EXPECT_NE(warnings.find(c.fragment), std::string::npos) << warnings;
        EXPECT_EQ(store.GetInt("a", 0), 1);
        EXPECT_EQ(fs::symlink_status(file).type(), before.type());
    }
}

TEST_F(SettingsStoreTest, KeysWithoutAnIntegerAreDroppedOneByOne) {
    WriteText(File(),
              R"({"a": 1, "b": "x", "c": 1.5, "d": 99999999999, "e": -3, "f": true, "g": null})");
    SettingsStore store(File());
    StderrCapture err;
    store.Load();
    const std::string warnings = err.Take();

    EXPECT_EQ(CountWarnings(warnings), 1) << warnings;
    EXPECT_NE(warnings.find("b, c, d, f, g"), std::string::npos) << warnings;
    EXPECT_EQ(store.GetInt("a", 0), 1);
    EXPECT_EQ(store.GetInt("e", 0), -3);
    for (const char* dropped : {"b", "c", "d", "f", "g"}) {
        EXPECT_FALSE(store.Has(dropped)) << dropped;
    }
}

TEST_F(SettingsStoreTest, TheNextSetReplacesACorruptFile) {
    WriteText(File(), "{ garbage");
    SettingsStore store(File());
    StderrCapture err;
    store.Load();
    store.SetInt("sound", 1);
    err.Take();
    EXPECT_EQ(nlohmann::json::parse(ReadText(File())), nlohmann::json({{"sound", 1}}));
}

TEST_F(SettingsStoreTest, AFolderInTheWayOfTheFileFailsEveryWriteWithOneWarning) {
    const fs::path blocker = _dir / "blocker";
    WriteText(blocker, "a regular file where the settings folder should be");
    SettingsStore store(blocker / "settings.json");
    StderrCapture err;
    store.SetInt("a", 1);
    store.SetInt("a", 2);
    store.SetInt("b", 3);
    const std::string warnings = err.Take();

    EXPECT_EQ(CountWarnings(warnings), 1) << warnings;
    EXPECT_EQ(store.GetInt("a", 0), 2);
    EXPECT_EQ(store.GetInt("b", 0), 3);
    EXPECT_EQ(ReadText(blocker), "a regular file where the settings folder should be");
}

// A disk that fills up in the middle of a write: the temporary file is cut short, so the
// rename must not happen. The size limit binds root too, unlike file permissions.
TEST_F(SettingsStoreTest, AWriteCutShortLosesNothing) {
    CheckFailedWritesLoseNothing([this] {
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit tight = old;
        tight.rlim_cur = fs::file_size(File());
        setrlimit(RLIMIT_FSIZE, &tight);
        auto oldHandler = signal(SIGXFSZ, SIG_IGN);  // get EFBIG instead of being killed
        return std::function<void()>([old, oldHandler] {
            setrlimit(RLIMIT_FSIZE, &old);
            signal(SIGXFSZ, oldHandler);
        });
    });
}

TEST_F(SettingsStoreTest, AReadOnlyFolderLosesNothing) {
    if (!PermissionsCanBind()) {
        GTEST_SKIP() << "cannot give up root's power over file permissions";
    }
    ASSERT_EQ(chown(_dir.c_str(), PermissionsBind::User(), static_cast<gid_t>(-1)), 0);
    CheckFailedWritesLoseNothing([this] {
        fs::permissions(_dir, fs::perms::owner_read | fs::perms::owner_exec);
        auto bind = std::make_shared<PermissionsBind>();
        return std::function<void()>([this, bind]() mutable {
            bind.reset();
            fs::permissions(_dir, fs::perms::owner_all, fs::perm_options::add);
        });
    });
}

// Two copies of the game, each with the map it read at start: each write changes only its own
// key, and keys neither knows keep their values, whatever their kind.
TEST_F(SettingsStoreTest, TwoCopiesKeepEachOthersKeysAndKeysTheyDoNotKnow) {
    const nlohmann::json before = {{"vEnabled", 1},      {"sfxEnabled", 1},
                                   {"future", "text"},   {"nested", {{"a", {1, 2.5}}}},
                                   {"big", 99999999999}, {"off", false}};
    WriteText(File(), before.dump());
    SettingsStore first(File()), second(File());
    first.Load();
    second.Load();
    first.SetInt("vEnabled", 0);
    second.SetInt("sfxEnabled", 0);

    nlohmann::json expected = before;
    expected["vEnabled"] = 0;
    expected["sfxEnabled"] = 0;
    EXPECT_EQ(nlohmann::json::parse(ReadText(File())), expected);
    EXPECT_EQ(second.GetInt("vEnabled", 9), 0) << "a write brings in what the other copy wrote";
    first.SetInt("vEnabled", 1);
    expected["vEnabled"] = 1;
    EXPECT_EQ(nlohmann::json::parse(ReadText(File())), expected);
}

// Copies writing at the same moment, for real: the lock makes them take turns.
TEST_F(SettingsStoreTest, CopiesWritingAtOnceLoseNothing) {
    WriteText(File(), R"({"unknown": [1, 2]})");
    constexpr int kCopies = 4, kWrites = 15;
    std::vector<pid_t> copies;
    for (int copy = 0; copy < kCopies; ++copy) {
        const pid_t pid = fork();
        if (pid == 0) {
            SettingsStore store(File());
            store.Load();
            for (int n = 1; n <= kWrites; ++n) {
                store.SetInt("copy" + std::to_string(copy), n);
            }
            _exit(0);
        }
        copies.push_back(pid);
    }
    for (pid_t pid : copies) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    nlohmann::json expected = {{"unknown", {1, 2}}};
    for (int copy = 0; copy < kCopies; ++copy) {
        expected["copy" + std::to_string(copy)] = kWrites;
    }
    EXPECT_EQ(nlohmann::json::parse(ReadText(File())), expected);
    EXPECT_EQ(NamesIn(_dir), kSettled);
}

TEST_F(SettingsStoreTest, AReplacedFileKeepsItsMode) {
    for (fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                           fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
                           fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::group_write | fs::perms::others_read}) {
        SCOPED_TRACE(static_cast<int>(mode));
        WriteText(File(), R"({"a": 1})");
        fs::permissions(File(), mode);
        SettingsStore store(File());
        store.SetInt("b", 2);
        EXPECT_EQ(fs::status(File()).permissions(), mode);
        EXPECT_EQ(nlohmann::json::parse(ReadText(File())), nlohmann::json({{"a", 1}, {"b", 2}}));
    }
}

// A file that is there but holds no settings is not thrown away: the next write renames it
// aside, says where to, and writes a new one. Two set aside in the same second get two names.
TEST_F(SettingsStoreTest, AFileWithoutSettingsIsKeptAsideBeforeANewOne) {
    const char* contents[] = {"{ garbage", "[1, 2]", "\"text\"", "\x01\x02 binary\xff"};
    int kept = 0;
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        WriteText(File(), content);
        SettingsStore store(File());
        StderrCapture err;
        store.Load();
        store.SetInt("sound", 1);
        const std::string warnings = err.Take();
        ++kept;

        EXPECT_EQ(nlohmann::json::parse(ReadText(File())), nlohmann::json({{"sound", 1}}));
        std::set<std::string> names = NamesIn(_dir);
        std::vector<std::string> aside;
        for (const std::string& name : names) {
            if (name.starts_with("settings.json.bad-")) {
                aside.push_back(name);
            }
        }
        ASSERT_EQ(aside.size(), static_cast<size_t>(kept)) << warnings;
        EXPECT_EQ(names.size(), kSettled.size() + aside.size());
        // The newest one is the one the warning names, and it holds what the file held.
        bool named = false;
        for (const std::string& name : aside) {
            if (warnings.find("kept as '" + (_dir / name).string() + "'") != std::string::npos) {
                named = true;
                EXPECT_EQ(ReadText(_dir / name), content);
            }
        }
        EXPECT_TRUE(named) << warnings;
    }
    // An empty file holds nothing to keep.
    WriteText(File(), " \n");
    SettingsStore store(File());
    store.SetInt("sound", 0);
    EXPECT_EQ(NamesIn(_dir).size(), kSettled.size() + kept);
}

// A copy killed in the middle of a write leaves its temporary file; the next start removes it,
// unless another copy holds the lock (it may be writing that file right now).
TEST_F(SettingsStoreTest, TemporaryFilesOfAKilledCopyAreRemovedAtTheNextStart) {
    WriteText(File(), R"({"a": 1})");
    // A user's backup that happens to look like mkstemp's names is not the store's to remove.
    const std::set<std::string> others = {"settings.json",
                                          ".settings.json.notours",
                                          "settings.json.bak",
                                          ".other.json.Ab12Cd",
                                          ".settings.json.backup",
                                          ".settings.json.Ab12Cd",
                                          ".other.json.nailrush-tmp-Ab12Cd"};
    for (const std::string& name : others) {
        WriteText(_dir / name, "x");
    }
    WriteText(File(), R"({"a": 1})");
    const auto leaveTemporaries = [&] {
        WriteText(_dir / ".settings.json.nailrush-tmp-Ab12Cd", "{\"a\":");
        WriteText(_dir / ".settings.json.nailrush-tmp-zz99zz", "");
    };
    std::set<std::string> withLock = others;
    withLock.insert("settings.json.lock");

    leaveTemporaries();
    {
        FileLock busy;
        std::string error;
        ASSERT_TRUE(busy.Acquire(_dir / "settings.json.lock", std::chrono::milliseconds(0), error));
        SettingsStore store(File());
        store.Load();
        EXPECT_EQ(NamesIn(_dir).size(), withLock.size() + 2) << "left while another copy writes";
    }
    SettingsStore store(File());
    store.Load();
    EXPECT_EQ(NamesIn(_dir), withLock);
    EXPECT_EQ(store.GetInt("a", 0), 1);

    leaveTemporaries();  // no file to load at the next start: the first write cleans up
    fs::remove(File());
    SettingsStore fresh(File());
    fresh.SetInt("b", 2);
    EXPECT_EQ(NamesIn(_dir), withLock);
}

// A copy that hangs while it holds the lock does not hang this one: the write gives up with a
// warning, keeps the value in memory, and goes to disk with the next write.
TEST_F(SettingsStoreTest, ALockHeldTooLongKeepsTheValueForTheNextWrite) {
    SettingsStore store(File());
    store.SetInt("a", 1);
    auto busy = std::make_unique<FileLock>();
    std::string error;
    ASSERT_TRUE(busy->Acquire(store.LockPath(), std::chrono::milliseconds(0), error));
    StderrCapture err;
    store.SetInt("b", 2);
    const std::string warnings = err.Take();
    EXPECT_EQ(CountWarnings(warnings), 1) << warnings;
    EXPECT_NE(warnings.find("held by another copy"), std::string::npos) << warnings;
    EXPECT_EQ(nlohmann::json::parse(ReadText(File())), nlohmann::json({{"a", 1}}));
    EXPECT_EQ(store.GetInt("b", 0), 2);

    busy.reset();
    store.SetInt("c", 3);
    EXPECT_EQ(nlohmann::json::parse(ReadText(File())),
              nlohmann::json({{"a", 1}, {"b", 2}, {"c", 3}}));
}

// Text nested `depth` lists deep, as an unknown key might hold it.
std::string Nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']');
}

// Whatever nests an unknown key, a toggle is written, the file stays small enough to be read
// again, and nothing the player had is thrown away: a file deeper than the store reads is kept
// aside whole.
TEST_F(SettingsStoreTest, DeepUnknownKeysNeverMakeAFileTheStoreRefuses) {
    struct Case {
        int depth;
        bool kept;  // read and written back in place, else set aside
    } cases[] = {{60, true}, {1000, false}, {40000, false}, {100000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        const std::string original = R"({"vEnabled": 1, "deep": )" + Nested(c.depth) + "}";
        WriteText(File(), original);
        SettingsStore store(File());
        StderrCapture err;
        store.Load();
        store.SetInt("sfxEnabled", 1);
        const std::string warnings = err.Take();

        const std::string written = ReadText(File());
        EXPECT_LE(written.size(), original.size() + 32);
        SettingsStore reread(File());
        reread.Load();
        EXPECT_EQ(reread.GetInt("sfxEnabled", 0), 1);
        EXPECT_EQ(reread.GetInt("vEnabled", 0), c.kept ? 1 : 0);
        EXPECT_EQ(written.find(Nested(c.depth)) != std::string::npos, c.kept);
        if (!c.kept) {
            EXPECT_NE(warnings.find("nested more than"), std::string::npos) << warnings;
            size_t aside = 0;
            for (const std::string& name : NamesIn(_dir)) {
                if (name.starts_with("settings.json.bad-")) {
                    ++aside;
                    EXPECT_EQ(ReadText(_dir / name), original);
                }
            }
            EXPECT_EQ(aside, 1u);
        }
    }
}

// What the store does not own goes back exactly as the file spelt it: numbers past a double's
// digits, spacing inside lists, escapes in strings and keys.
TEST_F(SettingsStoreTest, UnknownKeysAreWrittenBackByteForByte) {
    const std::vector<std::pair<std::string, std::string>> unknown = {
        {R"("big")", "123456789012345678901234567890"},
        {R"("small")", "-0.000000000000000000000000001"},
        {R"("float")", "1.50"},
        {R"("text")", R"("caf\u00e9 \"quoted\" \/")"},
        {R"("list")", "[ 1,\n   2.0 ,{ \"a\" : [ ] } ]"},
        {R"("k\u00e9y")", "true"},
        {R"("wide")", "99999999999"},
    };
    std::string original = "\xEF\xBB\xBF {\n  \"vEnabled\": 0";  // an editor's byte order mark
    for (const auto& [key, value] : unknown)
        original += ",\n  " + key + ": " + value;
    original += "\n}\n";
    WriteText(File(), original);
    SettingsStore store(File());
    store.Load();
    store.SetInt("vEnabled", 1);
    store.SetInt("sfxEnabled", 0);

    const std::string written = ReadText(File());
    for (const auto& [key, value] : unknown)
        EXPECT_NE(written.find(key + ":" + value), std::string::npos) << key << "\n" << written;
    const nlohmann::json parsed = nlohmann::json::parse(written);
    EXPECT_EQ(parsed["vEnabled"], 1);
    EXPECT_EQ(parsed["sfxEnabled"], 0);
    EXPECT_EQ(parsed.size(), unknown.size() + 2);
}

// A write that would make the file larger than the store reads is not made: the old file
// stays, the warning says why, and the value lives on in memory.
TEST_F(SettingsStoreTest, AWriteTheStoreCouldNotReadBackKeepsTheOldFile) {
    const std::string original = R"({"filler": ")" + std::string((1u << 20) - 40, 'x') + "\"}";
    WriteText(File(), original);
    SettingsStore store(File());
    store.Load();
    StderrCapture err;
    store.SetInt(std::string(64, 'k'), 1);
    const std::string warnings = err.Take();
    EXPECT_EQ(ReadText(File()), original);
    EXPECT_NE(warnings.find("larger than"), std::string::npos) << warnings;
    EXPECT_EQ(store.GetInt(std::string(64, 'k'), 0), 1);
    EXPECT_EQ(NamesIn(_dir), kSettled);
}

// Anything but a plain file where the lock file goes fails the write at once, with one warning,
// and keeps the value in memory; nothing waits on a FIFO nor follows a link.
TEST_F(SettingsStoreTest, ALockThatIsNoPlainFileFailsAtOnce) {
    const fs::path lock = _dir / "settings.json.lock";
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"fifo", [&] { ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0); }},
        {"link", [&] { fs::create_symlink(_dir / "elsewhere", lock); }},
        {"folder", [&] { fs::create_directory(lock); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        fs::remove_all(lock);
        make();
        const pid_t pid = fork();
        if (pid == 0) {
            alarm(10);  // a hang shows as a failure, not as a stuck test run
            SettingsStore store(File());
            store.Load();
            StderrCapture err;
            store.SetInt("a", 1);
            const std::string warnings = err.Take();
            const bool ok = CountWarnings(warnings) == 1 && store.GetInt("a", 0) == 1 &&
                            !fs::exists(File()) && !fs::exists(_dir / "elsewhere");
            _exit(ok ? 0 : 3);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
}

// A toggle made while another copy held the lock too long goes to disk before the store goes
// away, once the lock is free; if it never is, the loss is reported as an error naming the key.
TEST_F(SettingsStoreTest, AValueKeptInMemoryIsWrittenBeforeTheStoreGoes) {
    auto busy = std::make_unique<FileLock>();
    std::string error;
    ASSERT_TRUE(busy->Acquire(_dir / "settings.json.lock", std::chrono::milliseconds(0), error));
    {
        SettingsStore store(File());
        StderrCapture err;
        store.SetInt("sfxEnabled", 1);
        EXPECT_TRUE(store.HasUnwritten());
        busy.reset();
        EXPECT_TRUE(store.Flush(std::chrono::milliseconds(0)));
        EXPECT_FALSE(store.HasUnwritten());
        err.Take();
    }
    EXPECT_EQ(nlohmann::json::parse(ReadText(File())), nlohmann::json({{"sfxEnabled", 1}}));

    busy = std::make_unique<FileLock>();
    ASSERT_TRUE(busy->Acquire(_dir / "settings.json.lock", std::chrono::milliseconds(0), error));
    StderrCapture err;
    {
        SettingsStore store(File());
        store.SetExitPatience(std::chrono::milliseconds(20));
        store.SetInt("vEnabled", 0);
    }
    const std::string said = err.Take();
    EXPECT_NE(said.find("[error]"), std::string::npos) << said;
    EXPECT_NE(said.find("vEnabled"), std::string::npos) << said;
    EXPECT_EQ(nlohmann::json::parse(ReadText(File())), nlohmann::json({{"sfxEnabled", 1}}));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A total that two copies both change adds both copies' deltas, and a furthest point only rises,
// whatever order the copies write in; a delta that could not be written (the lock held) waits
// and is added to the next one, never lost or counted twice.
TEST_F(SettingsStoreTest, AddedTotalsAndRaisedValuesKeepBothCopiesChanges) {
    const fs::path file = _dir / "progress.json";
    WriteText(file, R"({"coins": 100, "level": 5, "other": [1]})");
    SettingsStore first(file), second(file);
    first.Load();
    second.Load();
    using Merge = SettingsStore::Merge;
    first.Put("coins", 10, Merge::Add);
    first.Put("level", 9, Merge::Raise);
    EXPECT_EQ(first.GetInt("coins", 0), 110) << "the copy sees its own total before writing";
    ASSERT_TRUE(first.Flush(SettingsStore::kLockPatience));
    second.Put("coins", -30, Merge::Add);  // spent in the shop
    second.Put("level", 7, Merge::Raise);
    ASSERT_TRUE(second.Flush(SettingsStore::kLockPatience));
    EXPECT_EQ(nlohmann::json::parse(ReadText(file)),
              nlohmann::json({{"coins", 80}, {"level", 9}, {"other", {1}}}));
    EXPECT_EQ(second.GetInt("coins", 0), 80) << "a write brings in the other copy's coins";

    auto busy = std::make_unique<FileLock>();
    std::string error;
    ASSERT_TRUE(busy->Acquire(first.LockPath(), std::chrono::milliseconds(0), error));
    StderrCapture err;
    first.Put("coins", 5, Merge::Add);
    EXPECT_FALSE(first.Flush(std::chrono::milliseconds(0)));
    first.Put("coins", 7, Merge::Add);
    EXPECT_FALSE(first.Flush(std::chrono::milliseconds(0)));
    busy.reset();
    EXPECT_TRUE(first.Flush(SettingsStore::kLockPatience));
    EXPECT_EQ(nlohmann::json::parse(ReadText(file))["coins"], 92);
    EXPECT_TRUE(first.Flush(SettingsStore::kLockPatience));
    EXPECT_EQ(nlohmann::json::parse(ReadText(file))["coins"], 92) << "a delta is added once";
}

// Over a value that is no integer, or none at all, a sum starts from 0 and a raise is the
// value itself; a sum never wraps round to the other sign.
TEST_F(SettingsStoreTest, MergesOverMissingOrOddValues) {
    struct Case {
        const char* file;
        SettingsStore::Merge merge;
        int value;
        int expected;
    };
    using Merge = SettingsStore::Merge;
    const Case cases[] = {
        {R"({})", Merge::Add, 12, 12},
        {R"({"n": "many"})", Merge::Add, 12, 12},
        {R"({"n": 2147483600})", Merge::Add, 1000, 2147483647},
        {R"({"n": -2147483600})", Merge::Add, -1000, -2147483647 - 1},
        {R"({})", Merge::Raise, -3, -3},
        {R"({"n": 1.5})", Merge::Raise, 1, 1},
        {R"({"n": 40})", Merge::Raise, 3, 40},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path file = _dir / ("progress" + std::to_string(++n) + ".json");
        WriteText(file, c.file);
        SettingsStore store(file);
        // A copy that read the file before it changed, as another copy's write would change it.
        store.Put("n", c.value, c.merge);
        ASSERT_TRUE(store.Flush(SettingsStore::kLockPatience));
        EXPECT_EQ(nlohmann::json::parse(ReadText(file))["n"], c.expected);
    }
}

}  // namespace
}  // namespace engine
