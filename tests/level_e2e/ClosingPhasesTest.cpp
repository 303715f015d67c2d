// The shipped level's closing phases as a player meets them: part two brings the strike hint
// back to a player who stops, a shown panel ends play, the fire hint never outlives the blow,
// too little score for a coin ends the level at once and says why, the end panel tells the
// score, the multiplier and the coins won, and the springs' prices turn a player who scored
// nothing away at the first one.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/closing/BounceHittable.h"
#include "game/closing/FinalHitCoinsCreator.h"
#include "game/closing/FinalHitMechanism.h"
#include "game/hammer/Hammer.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelProgress.h"
#include "level_e2e/ShippedScene.h"

namespace {

using game::LevelManager;
using game::LevelProgress;

// Where the player's finger goes: the track, well away from every switch.
constexpr engine::Vec2 kTrack{540, 700};
// Away from the panels' buttons: their dimmed backdrop.
constexpr engine::Vec2 kBackdrop{540, 1500};
// The springs of the shipped level cost 4, 8 and 12.
constexpr int kRowPrice = 4 + 8 + 12;

class ClosingPhases : public shipped_scene::ShippedScene {
protected:
    // Starts the level, lets part one run out without a strike, then gives the player `score`
    // as if earned and waits for the springs to slide in.
    void ReachPartTwo(int score) {
        Tap(kTrack);
        for (int i = 0; i < 60 * 60 && events["OnFirstPartEndedEvent"] == 0; ++i)
            run.Tick();
        ASSERT_EQ(events["OnFirstPartEndedEvent"], 1);
        LevelProgress::main->SetScore(score);
        TickSeconds(1.5);
    }
    // One charged strike on whatever stands under the hammer, then time for the spring to
    // squeeze and the jump to land.
    void Strike() {
        Tap(kTrack, 20);
        TickSeconds(1.2);
    }
    void ReachPartThree(int score) {
        ReachPartTwo(score);
        for (int i = 0; i < 6 && events["OnSecondPartEndedEvent"] == 0; ++i)
            Strike();
        ASSERT_EQ(events["OnSecondPartEndedEvent"], 1);
    }
    void TickUntil(const char* event, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / run.frameDt) && events[event] == 0; ++i)
            run.Tick();
    }
    bool Shown(const char* name) { return Find(name) != nullptr; }
    std::string TextOf(const char* name) {
        engine::GameObject* o = Find(name);
        auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<missing>";
    }
};

TEST_F(ClosingPhases, AnIdlePlayerInPartTwoSeesTheStrikeHintAgainUntilThePress) {
    Tap(kTrack);
    TickSeconds(8);
    EXPECT_FALSE(Shown("Hint")) << "the hint came back in part one, which has its timer";
    ReachPartTwo(100);
    // The wait runs from the end of part one; ReachPartTwo spent 1.5 s of it.
    TickSeconds(2.2);
    EXPECT_FALSE(Shown("Hint")) << "shown before the idle delay";
    TickSeconds(0.5);
    EXPECT_TRUE(Shown("Hint"));

    run.Tick({{engine::PointerEvent::Kind::Down, kTrack}});
    EXPECT_FALSE(Shown("Hint")) << "a press must hide it at once";
    TickSeconds(0.3);
    run.Tick({{engine::PointerEvent::Kind::Up, kTrack}});
    EXPECT_EQ(events["OnBouncedEvent"], 0);
    TickSeconds(3.5);
    EXPECT_EQ(events["OnBouncedEvent"], 1) << "the strike did not reach the first spring";
    EXPECT_FALSE(Shown("Hint")) << "the wait restarts at the strike";
    TickSeconds(1);
    EXPECT_TRUE(Shown("Hint"));

    // Presses on the settings button and the settings panel are no strikes: the hint stays.
    Tap(CentreOf("SettingsButton"), 5);
    Tap(CentreOf("CloseButton"), 5);
    EXPECT_TRUE(Shown("Hint"));

    Strike();
    Strike();
    ASSERT_EQ(events["OnSecondPartEndedEvent"], 1);
    TickSeconds(6);
    EXPECT_FALSE(Shown("Hint")) << "part three has a hint of its own";
}

// Once a panel is shown the level is over: presses anywhere on it (its backdrop included)
// neither charge nor strike, a finger already down when it appeared strikes nothing on
// release, and the loss is announced once however the springs are struck afterwards.
TEST_F(ClosingPhases, AShownPanelTakesEveryPressAndTheLossIsAnnouncedOnce) {
    struct Case {
        const char* what;
        const char* panel;
        bool lose;
        engine::Vec2 at;
    };
    const Case cases[] = {
        {"lose panel, backdrop", "LosePanel", true, kBackdrop},
        {"lose panel, where the track was", "LosePanel", true, kTrack},
        {"end panel, backdrop", "EndPanel", false, kBackdrop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run.Restart();
        run.Tick();
        events.counts.clear();
        ReachPartTwo(0);
        // A finger goes down, and the panel appears while it is held.
        run.Tick({{engine::PointerEvent::Kind::Down, kTrack}});
        TickSeconds(0.2);
        if (c.lose) {
            // Score 0 cannot pay the first spring: that is the loss itself.
            LevelProgress::main->SetScore(0);
            game::BounceHittable* first = nullptr;
            for (auto* s : run.engine.scene().FindAllOfType<game::BounceHittable>())
                if (!first || s->Score() < first->Score())
                    first = s;
            ASSERT_NE(first, nullptr);
            first->ApplyHammerHit(1);
            TickSeconds(0.5);
        } else {
            LevelManager::main->EndLevel();
            run.Tick();
        }
        ASSERT_TRUE(Shown(c.panel));
        const std::map<std::string, int> before = events.counts;
        run.Tick({{engine::PointerEvent::Kind::Up, kTrack}});
        for (int i = 0; i < 3; ++i) {
            Tap(c.at, 20);
            TickSeconds(1.2);
        }
        EXPECT_EQ(events.counts, before) << "something behind the panel reacted";
        EXPECT_EQ(events["OnLevelLoose"], c.lose ? 1 : 0);
        EXPECT_EQ(events["OnLevelEnd"], c.lose ? 0 : 1);
        EXPECT_FALSE(Shown("Gauge"));
        EXPECT_FALSE(Shown("Hint"));
        EXPECT_FALSE(Shown(c.lose ? "EndPanel" : "LosePanel"));
    }
}

// "Tap to fire" asks for the blow; once the blow has fired the coins it goes, whether it came
// before the last piggy-bank coin landed or after, and it is never over the end panel.
TEST_F(ClosingPhases, TheFireHintIsGoneOnceTheBlowIsStruck) {
    struct Case {
        const char* what;
        bool early;
    };
    for (const Case& c :
         {Case{"blow before the last coin lands", true}, Case{"blow after the last coin", false}}) {
        SCOPED_TRACE(c.what);
        run.Restart();
        run.Tick();
        events.counts.clear();
        ReachPartThree(kRowPrice + 200);
        if (c.early) {
            TickUntil("OnCoinCollectedEvent", 10);
            ASSERT_EQ(events["OnLastCoinFinished"], 0);
        } else {
            TickUntil("OnLastCoinFinished", 10);
            TickSeconds(0.2);
            EXPECT_TRUE(Shown("StrikeHint"));
        }
        game::FinalHitMechanism::main->Hit();
        // The launcher fires a tenth of a second after it takes the blow.
        bool seenAfterLaunch = false;
        for (int i = 0; i < 60 * 20 && events["OnLevelEnd"] == 0; ++i) {
            run.Tick();
            seenAfterLaunch = seenAfterLaunch || (events["OnFinalHit"] > 0 && Shown("StrikeHint"));
        }
        ASSERT_EQ(events["OnLevelEnd"], 1);
        EXPECT_EQ(events["OnLastCoinFinished"], 1);
        EXPECT_EQ(events["OnFinalHit"], 1);
        EXPECT_FALSE(seenAfterLaunch);
        EXPECT_FALSE(Shown("StrikeHint"));
    }
}

// A score of 1 to 9 after the springs cannot pay a single coin: the level ends within a moment
// of part two's end, fires nothing, and the end panel says why. Ten points already fly.
TEST_F(ClosingPhases, TooLittleScoreForACoinEndsTheLevelPromptlyWithTheReason) {
    struct Case {
        int left;  // score after the springs
        bool coins;
    };
    for (const Case& c : {Case{1, false}, Case{9, false}, Case{10, true}}) {
        SCOPED_TRACE(c.left);
        run.Restart();
        run.Tick();
        events.counts.clear();
        ReachPartThree(kRowPrice + c.left);
        ASSERT_EQ(game::FinalHitMechanism::main->MaxCount(), c.left / 10);
        const double partTwoEnded = run.engine.time().scaledTime;
        TickUntil(c.coins ? "OnLastCoinFinished" : "OnLevelEnd", 10);
        if (c.coins) {
            EXPECT_EQ(events["OnLevelEnd"], 0) << "ten points pay a coin to fire";
            EXPECT_EQ(events["OnCoinCollectedEvent"], 1);
            continue;
        }
        ASSERT_EQ(events["OnLevelEnd"], 1);
        EXPECT_LT(run.engine.time().scaledTime - partTwoEnded, 2.0) << "the end was not prompt";
        EXPECT_EQ(events["OnLastCoinFinished"], 0);
        EXPECT_EQ(events["OnFinalHitEvent"], 0);
        EXPECT_FALSE(Shown("StrikeHint"));
        ASSERT_TRUE(Shown("EndPanel"));
        EXPECT_EQ(TextOf("EndPanelScore"), "SCORE " + std::to_string(c.left));
        EXPECT_EQ(TextOf("EndPanelMultiplier"), "under 10 points: no coins to fire");
        EXPECT_EQ(TextOf("EndPanelCoins"), "+0 coins");
    }
}

// The end panel of a level played to the end: the score cashed as part two ended, the
// multiplier of the platform the leading coin stopped over, and the coins it granted, which
// the coin total shows too; the "X" pop-up is still on screen at full colour.
TEST_F(ClosingPhases, TheEndPanelTellsTheScoreTheMultiplierAndTheCoinsWon) {
    constexpr int kLeft = 157;
    ReachPartThree(kRowPrice + kLeft);
    TickUntil("OnLastCoinFinished", 10);
    ASSERT_EQ(events["OnLastCoinFinished"], 1);
    const int coinsBefore = LevelProgress::Coins();
    game::FinalHitMechanism::main->Hit();
    TickUntil("OnLevelEnd", 20);
    ASSERT_EQ(events["OnLevelEnd"], 1);

    const int multiplier = game::FinalHitCoinsCreator::main->Multiplier();
    ASSERT_GT(multiplier, 0);
    EXPECT_EQ(LevelProgress::Coins() - coinsBefore, multiplier);
    EXPECT_EQ(TextOf("EndPanelScore"), "SCORE " + std::to_string(kLeft));
    EXPECT_EQ(TextOf("EndPanelMultiplier"), "MULTIPLIER X" + std::to_string(multiplier));
    EXPECT_EQ(TextOf("EndPanelCoins"), "+" + std::to_string(multiplier) + " coins");

    TickSeconds(2);
    const std::string popUp = "X" + std::to_string(multiplier);
    int popUps = 0;
    for (engine::Text* text : run.engine.scene().FindAllOfType<engine::Text>()) {
        if (text->text != popUp || !text->IsActiveAndEnabled())
            continue;
        ++popUps;
        EXPECT_FLOAT_EQ(text->color.a, 1.0f) << "the pop-up faded";
        // Whole on the screen and clear of the panel's title, whatever coin it rose from.
        const engine::Vec3 at = text->transform().Position();
        EXPECT_GT(at.x, 300);
        EXPECT_LT(at.x, 780);
        EXPECT_GT(at.y, CentreOf("EndPanelTitle").y + 150);
        EXPECT_LT(at.y, 1920 - 200);
    }
    EXPECT_EQ(popUps, 1);
}

// The first spring costs something any good blow pays: a player who scored nothing in part
// one loses there and play ends, while one good nail (10) gets through. No score that part one
// can leave (a multiple of 5) ever equals the price of the spring it meets, so the rule that
// an equal score loses yet jumps never comes up in the shipped row.
TEST_F(ClosingPhases, TheSpringPricesTurnAwayANothingScoreAtTheFirstSpring) {
    struct Case {
        int score;
        bool lost;
        int bounces;
    };
    for (const Case& c : {Case{0, true, 0}, Case{10, true, 1}, Case{kRowPrice + 105, false, 3}}) {
        SCOPED_TRACE(c.score);
        run.Restart();
        run.Tick();
        events.counts.clear();
        ReachPartTwo(c.score);
        for (int i = 0; i < 4 && events["OnSecondPartEndedEvent"] == 0; ++i)
            Strike();
        EXPECT_EQ(events["OnBouncedEvent"], c.bounces);
        EXPECT_EQ(events["OnLevelLoose"], c.lost ? 1 : 0);
        EXPECT_EQ(Shown("LosePanel"), c.lost);
        EXPECT_EQ(game::Hammer::main->CanControl(), !c.lost);
    }

    std::vector<int> prices;
    for (auto* s : run.engine.scene().FindAllOfType<game::BounceHittable>())
        prices.push_back(s->Score());
    std::sort(prices.begin(), prices.end());
    ASSERT_EQ(prices, (std::vector<int>{4, 8, 12}));
    for (int start = 0; start <= 1000; start += 5) {
        int score = start;
        for (int price : prices) {
            EXPECT_NE(score, price) << "a score of " << start << " ties at the spring of " << price;
            score -= price;
        }
    }
}

}  // namespace

namespace {

// The gauge shows the charge of the final blow, but once that blow has fired the coins the
// hammer takes no press, so a press during the slow-motion chase shows no gauge and charges
// nothing; the blow's own reading still runs out as usual.
TEST_F(ClosingPhases, APressDuringTheChaseShowsNoGaugeAndChargesNothing) {
    ReachPartThree(kRowPrice + 200);
    TickUntil("OnLastCoinFinished", 10);
    TickSeconds(0.6);  // the button turns up
    run.Tick({{engine::PointerEvent::Kind::Down, kTrack}});
    EXPECT_TRUE(Shown("Gauge")) << "the final blow's charge is shown";
    TickSeconds(0.3);
    run.Tick({{engine::PointerEvent::Kind::Up, kTrack}});
    TickUntil("OnFinalHit", 2);
    ASSERT_EQ(events["OnFinalHit"], 1) << "the blow did not fire the launcher";
    EXPECT_TRUE(Shown("Gauge")) << "the blow's reading stays its moment";
    TickSeconds(0.6);
    EXPECT_FALSE(Shown("Gauge"));
    for (const double after : {0.0, 1.0}) {  // in the slow motion, and as it fades
        SCOPED_TRACE(after);
        TickSeconds(after);
        run.Tick({{engine::PointerEvent::Kind::Down, kTrack}});
        bool shown = false;
        for (int i = 0; i < 20; ++i) {
            run.Tick();
            shown = shown || Shown("Gauge");
        }
        EXPECT_FALSE(shown);
        EXPECT_EQ(game::Hammer::main->ForcePercent(), 0);
        run.Tick({{engine::PointerEvent::Kind::Up, kTrack}});
        EXPECT_EQ(events["OnLevelEnd"], 0) << "still chasing";
    }
    TickUntil("OnLevelEnd", 20);
    EXPECT_EQ(events["OnLevelEnd"], 1);
}

}  // namespace
