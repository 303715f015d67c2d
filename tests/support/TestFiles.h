#pragma once
// Helpers for tests that touch files and the environment: temp folders, text files, scoped
// environment variables, captured stderr.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

namespace engine::test {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempDirTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/storage-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _dir = pattern;
    }
    void TearDown() override {
        fs::permissions(_dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(_dir);
    }

    fs::path _dir;
};

inline std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

inline int CountWarnings(const std::string& text) {
    int count = 0;
    for (size_t at = text.find("[warning]"); at != std::string::npos;
         at = text.find("[warning]", at + 1)) {
        ++count;
    }
    return count;
}

// Sets (or with nullptr, unsets) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = getenv(name)) {
            _old = old;
        }
        value != nullptr ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { _old ? setenv(_name, _old->c_str(), 1) : unsetenv(_name); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

// Every name in a folder, to catch temporary files left behind.
inline std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// While it lives, file permissions bind this thread even in a test run as root: root's file
// system user becomes nobody, which also drops root's power to ignore permissions. Set up files
// and folders before, owned by User() where that user must be able to write them. Holds() is
// false where the switch is not allowed; skip the test then.
class PermissionsBind {
public:
    static uid_t User() { return geteuid() == 0 ? kNobody : geteuid(); }

    PermissionsBind() {
        if (geteuid() != 0) {
            return;  // permissions bind already
        }
        _old = setfsuid(kNobody);
        _switched = true;
        _holds = setfsuid(static_cast<uid_t>(-1)) == static_cast<int>(kNobody);
    }
    ~PermissionsBind() {
        if (_switched) {
            setfsuid(static_cast<uid_t>(_old));
        }
    }
    PermissionsBind(const PermissionsBind&) = delete;
    PermissionsBind& operator=(const PermissionsBind&) = delete;

    bool Holds() const { return _holds; }

private:
    static constexpr uid_t kNobody = 65534;
    int _old = 0;
    bool _switched = false;
    bool _holds = true;
};

// Catches what is written to stderr while it lives. A pipe rather than a file, so a file-size
// limit set by a test does not cut the captured text short.
class StderrCapture {
public:
    StderrCapture() {
        EXPECT_EQ(pipe2(_pipe, O_NONBLOCK), 0);
        _saved = dup(STDERR_FILENO);
        dup2(_pipe[1], STDERR_FILENO);
    }
    ~StderrCapture() {
        Restore();
        close(_pipe[0]);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Stops capturing and returns everything caught.
    std::string Take() {
        Restore();
        std::string text;
        char buffer[1024];
        for (ssize_t got; (got = read(_pipe[0], buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<size_t>(got));
        }
        return text;
    }

private:
    void Restore() {
        if (_saved < 0) {
            return;
        }
        dup2(_saved, STDERR_FILENO);
        close(_saved);
        close(_pipe[1]);
        _saved = -1;
    }

    int _pipe[2] = {-1, -1};
    int _saved = -1;
};

}  // namespace engine::test
