/*
 * Translates and resizes the texts under its object from a remembered copy of each one's English
 * words and font size. Start and the first Update both call Apply, which loads the table if
 * needed, captures texts not yet listed and then goes through the whole list. Working from the
 * remembered copy lets Apply run again after any change of options.
 */
#include "game/level/SceneWords.h"

#include <algorithm>

#include "engine/data/TemplateLibrary.h"
#include "game/level/PlayerOptions.h"
#include "game/level/Words.h"

using namespace engine;

namespace game {

void SceneWords::Describe(FieldVisitor& v) {
    v("_table", _table);
    v("_largeTextScale", _largeTextScale, Range(1.0f, 3.0f, "times the written size"));
}

void SceneWords::Start() {
    Apply();
}

// Once more a frame later: templates mounted under the canvas when the scene began are there.
void SceneWords::Update() {
    if (_settled)
        return;
    _settled = true;
    Apply();
}

void SceneWords::LoadTable() {
    // Shared by all instances: a failed load is tried again at the next Apply, but only the first
    // failure is logged.
    static bool reported = false;
    if (Words::Loaded())
        return;
    std::string path = _table;
    if (auto* library = engine().Find<data::TemplateLibrary>()) {
        std::string why;
        if (!library->ResolveInside(_table, path, why)) {
            if (!reported)
                Log::Error(_table + ": " + why);
            reported = true;
            return;
        }
    }
    std::string error;
    if (!Words::Load(path, error) && !reported) {
        Log::Error(error);
        reported = true;
    }
}

// Takes in the texts not seen before, as their files wrote them.
void SceneWords::Capture() {
    for (const GameObject* o : gameObject().SelfAndDescendants(true))
        for (Text* text : o->GetComponents<Text>()) {
            const bool known = std::any_of(_texts.begin(), _texts.end(),
                                           [&](const Written& w) { return w.text.Get() == text; });
            // The last field, shown, starts as the file's own words, so the first Apply takes the
            // text as untouched and translates it.
            if (!known)
                _texts.push_back({text, text->text, text->fontSize, text->text});
        }
}

void SceneWords::Apply() {
    LoadTable();
    Capture();
    const float scale = PlayerOptions::LargeText() ? _largeTextScale : 1.0f;
    for (Written& w : _texts) {
        Text* text = w.text.Get();
        if (!text)
            continue;
        // Scaled from the captured size, not the current one: 20 becomes 26 at 1.3 however often
        // this runs. It comes before the check below, so rewritten texts are resized too.
        text->fontSize = w.fontSize * scale;
        if (text->text != w.shown)
            continue;  // rewritten by game code since
        w.shown = Words::Translate(w.english);
        text->text = w.shown;
    }
}

}  // namespace game
