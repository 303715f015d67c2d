#include "engine/platform/web/WebPlatform.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/Haptics.h"

namespace engine::web {

namespace {

class ConsoleAnalyticsSink : public AnalyticsSink {
public:
    void GameStarted() override { Write({{"event", "game_started"}}); }
    void GameFinished(float score) override {
        Write({{"event", "game_finished"}, {"score", score}});
    }

private:
    static void Write(const nlohmann::json& line) {
        std::string text = "analytics " + line.dump();
        EM_ASM({ console.log(UTF8ToString($0)); }, text.c_str());
    }
};

}  // namespace

void InstallHaptics() {
    Haptics::SetHandler([](int milliseconds) {
        EM_ASM(
            {
                if (navigator.vibrate)
                    navigator.vibrate($0);
            },
            milliseconds);
    });
}

std::shared_ptr<AnalyticsSink> MakeConsoleAnalyticsSink() {
    return std::make_shared<ConsoleAnalyticsSink>();
}

void PersistentFolder::PersistIfChanged() {
    std::string now = Signature();
    if (_first) {
        _first = false;
        _last = now;
        return;
    }
    if (now == _last)
        return;
    _last = now;
    EM_ASM({
        if (Module.persistStorage)
            Module.persistStorage();
    });
}

// Every atomic write renames a new file into place, so the inode changes with each write.
std::string PersistentFolder::Signature() const {
    std::string out;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(_folder, error)) {
        struct stat info {};
        if (stat(entry.path().c_str(), &info) != 0)
            continue;
        out += entry.path().filename().string() + ":" + std::to_string(info.st_ino) + ":" +
               std::to_string(info.st_size) + ":" + std::to_string(info.st_mtime) + ";";
    }
    return out;
}

}  // namespace engine::web
