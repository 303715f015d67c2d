#include "engine/data/SceneText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/data/LoadLimits.h"

namespace engine::data {

using nlohmann::json;

namespace {

// Closes the descriptor however the read ends.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

std::string CannotRead() {
    return std::string("cannot be read (") + std::strerror(errno) + ")";
}

// "line 3, column 14" of the byte at `offset` (0-based).
std::string Where(const std::string& text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// What nlohmann says went wrong, without the "last read" part, which quotes the text.
std::string Reason(const json::parse_error& e) {
    std::string what = e.what();
    size_t start = what.find(": ");
    std::string reason = start == std::string::npos ? "" : what.substr(start + 2);
    size_t quoted = reason.find("; last read: ");
    if (quoted != std::string::npos)
        reason.resize(quoted);
    return reason;
}

}  // namespace

bool ReadRegularFile(const std::string& file, size_t maxBytes, std::string& out, std::string& why) {
    // Non-blocking, so opening a FIFO with no writer returns at once instead of waiting for one.
    Fd f{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (f.fd < 0) {
        why = errno == ENOENT ? "was not found" : CannotRead();
        return false;
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) {
        why = CannotRead();
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file";
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        why = "is larger than the limit of " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    out.clear();
    out.reserve(static_cast<size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        ssize_t got = ::read(f.fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            why = CannotRead();
            return false;
        }
        if (got == 0)
            return true;
        out.append(buffer, static_cast<size_t>(got));
        if (out.size() > maxBytes) {  // it grew while being read
            why = "is larger than the limit of " + std::to_string(maxBytes) + " bytes";
            return false;
        }
    }
}

std::optional<size_t> TooDeepAt(const std::string& text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // whatever is escaped, it cannot end the string
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return i;
        } else if (c == ']' || c == '}') {
            --depth;  // unbalanced text is the parser's to report
        }
    }
    return std::nullopt;
}

std::optional<json> ParseSceneText(const std::string& text, LoadErrors& errors) {
    // The parser itself copes with any depth, but what is built from it (copies, comparisons,
    // dumps) recurses once per level; no scene needs more than a few.
    if (auto at = TooDeepAt(text, kMaxJsonDepth)) {
        errors.Add("", "expected lists and objects nested at most " +
                           std::to_string(kMaxJsonDepth) + " deep, " + Where(text, *at) +
                           " goes deeper");
        return std::nullopt;
    }
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        size_t at = e.byte > 0 ? e.byte - 1 : 0;
        errors.Add("", "expected valid JSON, " + Where(text, at) + ": " + Reason(e));
    } catch (const json::exception&) {
        errors.Add("", "expected valid JSON with numbers a double can hold");
    }
    return std::nullopt;
}

}  // namespace engine::data
