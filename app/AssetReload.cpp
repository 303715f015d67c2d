/*
 * Poll asks the watcher which edits have settled, runs the caller's check once for the whole
 * batch, and turns the outcome into its return value and the _errors list. DrawErrors reads only
 * that list, so the panel comes back on each call until a check passes. Open comes before Poll
 * because it supplies the check that Poll calls.
 */
#include "app/AssetReload.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Letterbox.h"
#include "engine/render/Renderer.h"

namespace app {

namespace {

// An editor's save is a few writes within milliseconds; a person's next save is seconds away.
constexpr auto kSettle = std::chrono::milliseconds(150);
constexpr float kFontPixels = 30;
constexpr float kMargin = 24;
constexpr size_t kMaxShownLines = 24;  // the first problems are the ones to fix first

// The words of `text` in lines that fit `width` at the panel's font size.
std::vector<std::string> Wrap(const engine::render::Renderer& renderer, const std::string& text,
                              float width) {
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(at, end - at);
        const std::string longer = line.empty() ? word : line + " " + word;
        // The empty test lets a word wider than the panel take a line of its own, unbroken;
        // without it a blank line would be pushed ahead of that word.
        if (!line.empty() && renderer.MeasureText(longer, kFontPixels).x > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        at = end + 1;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

}  // namespace

bool AssetReload::Open(const std::string& assets, Check check, std::string& error) {
    _check = std::move(check);
    if (!_watcher.Open(assets, ".json", kSettle, error))
        return false;
    engine::Log::Info("watching " + assets + " for changes");
    return true;
}

bool AssetReload::Poll(engine::FileWatcher::Clock::time_point now) {
    const std::set<std::string> changed = _watcher.Settled(now);
    if (changed.empty())
        return false;
    std::vector<std::string> errors;
    if (_check(errors)) {
        _errors.clear();
        engine::Log::Info("assets changed (" + *changed.begin() +
                          (changed.size() > 1 ? " and others" : "") + "): restarting the level");
        return true;
    }
    // A check may fail without giving a reason; the list still needs an entry, since an empty one
    // means no problem and DrawErrors would show nothing.
    if (errors.empty())
        errors.push_back("the changed assets do not load");
    _errors = std::move(errors);
    engine::Log::Error("assets changed but do not load; still playing the last set that did:");
    for (const std::string& e : _errors)
        engine::Log::Error(e);
    return false;
}

void AssetReload::DrawErrors(engine::render::Renderer& renderer) const {
    if (_errors.empty())
        return;
    const float width = engine::render::LogicalWidth - 2 * kMargin;
    std::vector<std::string> lines{"The changed assets do not load:"};
    for (const std::string& e : _errors)
        for (std::string& l : Wrap(renderer, e, width))
            lines.push_back(std::move(l));
    // The cap counts the title, so at most 23 wrapped lines follow it. The min keeps resize from
    // padding a short list with blank lines.
    lines.resize(std::min(lines.size(), kMaxShownLines));
    const float lineHeight = kFontPixels * 1.3f;
    // The title and one problem line make 2 * 39 + 48 = 126 high.
    const float height = lineHeight * static_cast<float>(lines.size()) + 2 * kMargin;
    const float top = engine::Screen::Height();
    renderer.DrawRect({engine::render::LogicalWidth / 2, top - height / 2},
                      {engine::render::LogicalWidth, height}, 0, {0.35f, 0.0f, 0.0f, 0.88f});
    // Heights count upward from the bottom, so the text starts below the top margin and y falls by
    // one line height each time.
    float y = top - kMargin - kFontPixels;
    for (const std::string& line : lines) {
        renderer.DrawText2D(line, {kMargin, y}, kFontPixels, {1, 1, 1, 1});
        y -= lineHeight;
    }
    renderer.EndFrame();
}

}  // namespace app
