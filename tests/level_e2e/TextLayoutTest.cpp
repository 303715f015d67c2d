// Every text of the HUD, the hints, the panels and the settings panel, in every language and
// with large text: in the player's words, inside the screen, and fitted to its rectangle at a
// size still near the one asked for (longer words shrink, never below half), with
// large text larger than the usual wherever there is room.
#include <map>
#include <memory>

#include "engine/platform/TextFit.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/level/PlayerOptions.h"
#include "game/level/SettingsMenu.h"
#include "level_e2e/ShippedScene.h"

namespace {

using shipped_scene::ShippedScene;

struct Drawn {
    engine::Rect rect;
    float asked = 0;   // the size the text asks for, options applied
    float fitted = 0;  // the size it is drawn at
};

class TextLayout : public ShippedScene {
protected:
    // Every text shown on each screen of the level at once, as the options lay them out.
    std::map<std::string, Drawn> Lay(const char* language, bool large) {
        game::PlayerOptions::SetLanguage(language);
        game::PlayerOptions::SetLargeText(large);
        game::SettingsMenu::main->Open();
        game::SettingsMenu::main->ApplyOptions();
        for (const char* hidden : {"StrikeHint", "EndPanel", "LosePanel"})
            Find(hidden, false)->SetActive(true);
        run.Tick();
        std::map<std::string, Drawn> out;
        for (engine::Text* text : run.engine.scene().FindAllOfType<engine::Text>()) {
            if (text->text.empty())
                continue;
            auto& rt = dynamic_cast<engine::RectTransform&>(text->transform());
            const engine::Rect r = rt.ScreenRect();
            const auto face =
                text->bold ? engine::render::FontFace::Bold : engine::render::FontFace::Regular;
            const float fitted = engine::FittedTextSize(
                text->text, text->fontSize, r.width,
                [&](float s) { return Atlas().Measure(text->text, s, face).x; });
            out[text->gameObject().name] = {r, text->fontSize, fitted};
        }
        game::PlayerOptions::SetLanguage("");
        game::PlayerOptions::SetLargeText(false);
        return out;
    }
    static const engine::render::FontAtlas& Atlas() {
        static std::unique_ptr<engine::render::FontAtlas> atlas = [] {
            std::string error;
            auto baked =
                engine::render::FontAtlas::Bake(engine::render::RendererConfig{}.fontPaths, error);
            EXPECT_NE(baked, nullptr) << error;
            return baked;
        }();
        return *atlas;
    }
};

TEST_F(TextLayout, EveryTextFitsTheScreenInEveryLanguageAndSize) {
    const size_t texts = Lay("en", false).size();
    ASSERT_GE(texts, 25u);
    for (const char* language : {"en", "pt-BR", "de"}) {
        const std::map<std::string, Drawn> usual = Lay(language, false);
        for (bool large : {false, true}) {
            SCOPED_TRACE(std::string(language) + (large ? ", large text" : ""));
            const std::map<std::string, Drawn> laid = large ? Lay(language, true) : usual;
            EXPECT_EQ(laid.size(), texts);
            for (const auto& [name, d] : laid) {
                SCOPED_TRACE(name);
                EXPECT_GE(d.rect.x, 0);
                EXPECT_LE(d.rect.x + d.rect.width, 1080.5f);
                EXPECT_GE(d.rect.y, 0);
                EXPECT_LE(d.rect.y + d.rect.height, 1920.5f);
                EXPECT_GE(d.fitted, 0.5f * d.asked) << "shrunk too far to fit";
                if (large && usual.contains(name))
                    EXPECT_GE(d.fitted, usual.at(name).fitted - 0.01f)
                        << "large text drawn smaller";
            }
        }
    }
}

TEST_F(TextLayout, TheTextsAreInThePlayersWords) {
    struct Case {
        const char* language;
        const char* object;
        const char* text;
    };
    const Case cases[] = {
        {"de", "LevelText", "STUFE 1"},
        {"pt-BR", "HintText", "SEGURE PARA CARREGAR"},
        {"de", "SfxToggleLabel", "TON"},
        {"pt-BR", "LosePanelButtonText", "TENTAR DE NOVO"},
        {"de", "LanguageButtonText", "SPRACHE: DEUTSCH"},
        {"en", "EndPanelTitle", "LEVEL COMPLETE!"},
    };
    for (const Case& c : cases) {
        game::PlayerOptions::SetLanguage(c.language);
        game::SettingsMenu::main->Open();
        game::SettingsMenu::main->ApplyOptions();
        engine::GameObject* o = Find(c.object, false);
        ASSERT_NE(o, nullptr) << c.object;
        EXPECT_EQ(o->GetComponent<engine::Text>()->text, c.text) << c.language;
    }
    game::PlayerOptions::SetLanguage("");
}

}  // namespace
