// nailrush: hold a finger to charge the hammer, lift to strike the nails passing on the track.
#include <csignal>
#include <cstdio>
#include <exception>

#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/platform/SystemPreferences.h"

#ifndef NAILRUSH_ASSETS
#define NAILRUSH_ASSETS "assets"
#endif

int main(int argc, char** argv) {
    // A file-size limit or a closed pipe makes a write fail, with the reason, instead of killing
    // the run in the middle of a line: what cannot be written ends the run as any write error
    // does, with whole lines left behind and a non-zero exit.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    app::AppOptions options;
    options.assets = NAILRUSH_ASSETS;
    std::string error;
    if (!app::ParseAppOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "nailrush: %s\n%s", error.c_str(), app::AppUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(app::AppUsage(), stdout);
        return 0;
    }
    // The desktop says which language the player reads in its locale; it has no word on motion.
    engine::SystemPreferences::SetLanguage(engine::SystemPreferences::LanguageFromLocaleEnv());
    try {
        app::App run(std::move(options));
        return run.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[error] nailrush: %s\n", e.what());
        return 1;
    }
}
