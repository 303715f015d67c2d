#pragma once
// Puts every text under its object into the player's language and size: the scene files write
// English at the usual size, and this keeps each text's written words and size so that it can
// put them again whenever the language or the large-text option changes (SettingsMenu). A text
// that game code has since rewritten (a score, a count) is left to that code.
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Text.h"

namespace game {

class SceneWords : public engine::Component {
    ENGINE_COMPONENT(SceneWords)
public:
    void Describe(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    // Every text as the options stand now.
    void Apply();
    // The table the scene names, read once for the process (reported once if it is bad).
    void LoadTable();

private:
    struct Written {
        engine::Handle<engine::Text> text;
        std::string english;
        float fontSize = 0;
        std::string shown;  // what was put last: anything else is game code's
    };
    void Capture();

    std::string _table = "strings/strings.json";
    float _largeTextScale = 1.3f;  // font sizes under the large-text option, 1 to 3
    std::vector<Written> _texts;
    bool _settled = false;  // the texts mounted with the scene are in
};

}  // namespace game
