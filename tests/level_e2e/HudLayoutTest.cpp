// The shipped level's screen furniture keeps clear of itself at its largest: the counters at the
// top of their pop, the switches, the hints and the panels' buttons never share a pixel, so a
// tap meant for one is never taken by another and no text is drawn over another.
#include "level_e2e/ShippedScene.h"

namespace {

using shipped_scene::ShippedScene;

constexpr float kPopScale = 1.5f;  // a counter's size at the top of its pop

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST_F(ShippedScene, TheHudKeepsClearOfItselfAtItsLargest) {
    struct Pair {
        const char* a;
        const char* b;
        bool aPops;
    };
    const Pair pairs[] = {
        {"ScoreText", "SettingsButton", true},      {"ScoreText", "SettingsButtonLabel", true},
        {"ScoreText", "LevelText", true},           {"CoinsText", "LevelText", true},
        {"LevelText", "Progress", false},           {"LevelText", "PigIcon", false},
        {"LevelText", "ScoreLabel", false},         {"ScoreLabel", "SettingsButton", false},
        {"StrikeHint", "SettingsButton", false},    {"StrikeHint", "SettingsButtonLabel", false},
        {"StrikeHint", "ScoreText", false},         {"HintText", "SettingsButton", false},
        {"EndPanelTitle", "EndPanelButton", false}, {"LosePanelNote", "LosePanelButton", false},
    };
    for (const char* hidden : {"StrikeHint", "EndPanel", "LosePanel"})
        Find(hidden, false)->SetActive(true);
    run.Tick();
    for (const Pair& p : pairs) {
        SCOPED_TRACE(std::string(p.a) + " and " + p.b);
        engine::GameObject* a = Find(p.a);
        engine::GameObject* b = Find(p.b);
        ASSERT_TRUE(a && b);
        auto& rect = dynamic_cast<engine::RectTransform&>(a->transform());
        if (p.aPops)
            rect.SetLocalScale(engine::Vec3::One() * kPopScale);
        EXPECT_FALSE(Overlap(rect.ScreenRect(),
                             dynamic_cast<engine::RectTransform&>(b->transform()).ScreenRect()));
        rect.SetLocalScale(engine::Vec3::One());
    }
}

}  // namespace
