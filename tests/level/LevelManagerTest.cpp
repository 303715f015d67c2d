// The phases of a level: waiting with the hint pulsing, the first tap, part one's timer and
// slider, the piggy-bank flash that ends it, part two's bounce budget, and the end, lose and
// restart operations.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/core/Hittable.h"
#include "game/hammer/Hammer.h"
#include "game/level/LevelManager.h"
#include "support/World.h"

using namespace engine;
using game::LevelManager;
using testing_support::World;
using Events = std::vector<std::string>;

namespace {

class TestSpring : public game::Hittable {
    ENGINE_COMPONENT(TestSpring)
public:
    void ApplyHammerHit(float) override {}
};

std::string Num(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

const Rgba kPigStart{0.2f, 0.4f, 0.6f, 1};
const Rgba kYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};

// A level of 1 s of part one and 4 bounces, at 0.25 s frames.
struct LevelWorld {
    World w{0.25f};
    LevelManager* level = nullptr;
    game::Hammer* hammer = nullptr;
    Slider* slider = nullptr;
    Image* pig = nullptr;
    GameObject* hint = nullptr;
    Transform* pong = nullptr;
    GameObject* endPanel = nullptr;
    GameObject* loosePanel = nullptr;
    TestSpring* spring = nullptr;
    Events events;

    LevelWorld() {
        w.Build([&] {
            GameObject* canvas = w.CreateUI("Canvas");
            slider = w.CreateUI("Progress", canvas)->AddComponent<Slider>();
            pig = w.CreateUI("Pigbank", canvas)->AddComponent<Image>();
            pig->color = kPigStart;
            pig->transform().SetLocalScale({2, 3, 1});
            hint = w.CreateUI("Hint", canvas);
            pong = &w.CreateUI("Pong", hint)->transform();
            endPanel = w.CreateUI("End", canvas);
            endPanel->SetActive(false);
            loosePanel = w.CreateUI("Lose", canvas);
            loosePanel->SetActive(false);
            level = w.Create("Level")->AddComponent<LevelManager>();
            SetField(*level, "_levelProgressSlider", Handle<Slider>(slider));
            SetField(*level, "_levelDuration", 1.0f);
            SetField(*level, "_pigbank", Handle<Image>(pig));
            SetField(*level, "_hintBaseView", Handle<GameObject>(hint));
            SetField(*level, "_toPongAnimate", Handle<Transform>(pong));
            SetField(*level, "_levelEndPanel", Handle<GameObject>(endPanel));
            SetField(*level, "_levelLoosePanel", Handle<GameObject>(loosePanel));
            SetField(*level, "_scaleMax", 1.0f);
            SetField(*level, "_bounceCountLeft", 4);
            hammer = w.Create("Hammer")->AddComponent<game::Hammer>();
            spring = w.Create("Spring")->AddComponent<TestSpring>();
        });
        Record();
    }
    void Record() {
        auto on = [this](game::Sink<LevelManager::OnLevelState>& e, std::string name) {
            e.Add([this, name] { events.push_back(name); });
        };
        on(level->OnGameStartedEvent, "GameStarted");
        on(level->OnFirstPartEndedEvent, "FirstPartEnded");
        on(level->OnSecondPartEndedEvent, "SecondPartEnded");
        on(level->OnLevelEnd, "LevelEnd");
        on(level->OnLevelLoose, "LevelLoose");
        level->OnBouncedEvent.Add([this](float t) { events.push_back("Bounced(" + Num(t) + ")"); });
        hammer->OnHammerBadHitHittableEvent.Add([this](game::Hittable* h) {
            events.push_back("BadHit(" + h->gameObject().name + ")");
        });
    }
};

TEST(LevelPhaseTest, WaitingFirstTapAndTimerToTheEndOfPartOne) {
    LevelWorld l;
    l.w.Tick(3);
    EXPECT_TRUE(l.events.empty());  // waiting: no timer without a tap
    EXPECT_EQ(l.slider->Value(), 0);
    EXPECT_NEAR(l.pong->LocalScale().x, 1.76047f, 1e-4f);  // 0.75 s into the pulse

    const Vec3 pongBeforeTap = l.pong->LocalScale();
    l.w.Press({30, 1800});  // anywhere on the screen, on the press
    l.w.Tick();
    // The tap hides the hint before the pulse would write: the tap frame leaves the scale.
    EXPECT_EQ(l.pong->LocalScale(), pongBeforeTap);
    EXPECT_EQ(l.events, (Events{"GameStarted"}));
    EXPECT_FALSE(l.hint->ActiveSelf());
    EXPECT_EQ(l.level->LevelTime(), 0.25f);  // the timer ran in the tap's own frame
    EXPECT_EQ(l.slider->Value(), 0.25f);
    const Vec3 pongLeft = l.pong->LocalScale();

    // What the flash has applied when part one's end is announced.
    Rgba pigColorAtEnd;
    Vec3 pigScaleAtEnd;
    float sliderAtEnd = 0;
    l.level->OnFirstPartEndedEvent.Add([&] {
        pigColorAtEnd = l.pig->color;
        pigScaleAtEnd = l.pig->transform().LocalScale();
        sliderAtEnd = l.slider->Value();
    });
    l.w.Release();
    l.w.Tick(2);
    l.w.Press();  // a later press never starts the level again
    l.w.Tick();   // 1.0 s exactly: part one ends
    EXPECT_EQ(l.events, (Events{"GameStarted", "FirstPartEnded"}));
    EXPECT_FALSE(l.level->IsLevelPlaying());
    EXPECT_EQ(sliderAtEnd, 1);
    EXPECT_EQ(pigColorAtEnd, kPigStart);  // the flash's first value, t = 0
    EXPECT_EQ(pigScaleAtEnd, (Vec3{2, 3, 0}));
    EXPECT_EQ(l.pong->LocalScale(), pongLeft);  // the hint stopped pulsing with the tap

    l.w.TickWith(0.125f);  // halfway through the flash: widest, half yellow
    EXPECT_TRUE(Approximately(l.pig->color, Lerp(kPigStart, kYellow, 0.5f)));
    EXPECT_TRUE(Approximately(l.pig->transform().LocalScale(), {3, 4.5f, 0}));
    l.w.Tick(3);
    EXPECT_TRUE(Approximately(l.pig->color, kYellow));
    EXPECT_TRUE(Approximately(l.pig->transform().LocalScale(), {2, 3, 0}));
    EXPECT_EQ(l.level->LevelTime(), 1);  // the timer is never restarted
    EXPECT_EQ(l.events.size(), 2u);
}

// Part one lasts its duration in scaled time: a slowed clock stretches it, a stopped one holds
// it. The slider shows the elapsed share of the duration (the slider itself stops at full).
TEST(LevelPhaseTest, TimerCountsScaledTimeAgainstTheDuration) {
    struct Case {
        float timeScale, duration;
        float levelTime, slider;  // after two frames of 0.25 s, the tap's frame included
        bool playing;
    };
    for (Case c : {Case{1, 1, 0.5f, 0.5f, true}, Case{0.5f, 1, 0.25f, 0.25f, true},
                   Case{0, 1, 0, 0, true}, Case{1, 2, 0.5f, 0.25f, true},
                   Case{1, 0.5f, 0.5f, 1, false}, Case{1, 0.4f, 0.5f, 1, false}}) {
        LevelWorld l;
        SetField(*l.level, "_levelDuration", c.duration);
        int ended = 0;
        l.level->OnFirstPartEndedEvent.Add([&] { ++ended; });
        l.w.engine.time().timeScale = c.timeScale;
        l.w.Press();
        l.w.Tick(2);
        const std::string name = Num(c.timeScale) + " / " + Num(c.duration);
        EXPECT_FLOAT_EQ(l.level->LevelTime(), c.levelTime) << name;
        EXPECT_FLOAT_EQ(l.slider->Value(), c.slider) << name;
        EXPECT_EQ(l.level->IsLevelPlaying(), c.playing) << name;
        EXPECT_EQ(ended, c.playing ? 0 : 1) << name;
    }
}

TEST(LevelPhaseTest, BouncesSpendTheBudgetAndTheLastEndsPartTwo) {
    LevelWorld l;
    l.w.Tick();
    LogCapture log;
    for (int i = 0; i < 5; ++i)
        l.level->AddBounceCount(*l.spring);
    EXPECT_EQ(l.events, (Events{
                            "BadHit(Spring)", "Bounced(0.25)",                  //
                            "BadHit(Spring)", "Bounced(0.5)",                   //
                            "BadHit(Spring)", "Bounced(0.75)",                  //
                            "BadHit(Spring)", "Bounced(1)", "SecondPartEnded",  //
                            "BadHit(Spring)", "Bounced(1.25)",                  //
                        }));
    EXPECT_EQ(log.Count("Third State Started"), 1);
    EXPECT_EQ(l.level->BounceCountLeft(), -1);
}

TEST(LevelPhaseTest, LastBounceLogsAfterTheEventEvenWithoutListeners) {
    LevelWorld l;
    l.level->SetBounceCountLeft(1);
    l.w.Tick();  // the budget is taken when the scene begins
    size_t linesAtEvent = 99;
    LogCapture log;
    l.level->OnSecondPartEndedEvent.Add([&] { linesAtEvent = log.Lines().size(); });
    l.level->AddBounceCount(*l.spring);
    EXPECT_EQ(linesAtEvent, 0u);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Third State Started");
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
}

// A level is decided once: the first end or loss shows its panel and announces it, and every
// later call of either is ignored, so a late strike cannot raise the loss again or put the
// end panel over the lose panel.
TEST(LevelPhaseTest, TheFirstEndOrLossDecidesTheLevel) {
    enum Call { End, Loose };
    struct Case {
        const char* what;
        std::vector<Call> calls;
        bool endShown, loseShown;
        Events events;
        int endLines;
    };
    const Case cases[] = {
        {"ended twice", {End, End}, true, false, {"LevelEnd"}, 1},
        {"lost three times", {Loose, Loose, Loose}, false, true, {"LevelLoose"}, 0},
        {"lost, then ended", {Loose, End}, false, true, {"LevelLoose"}, 0},
        {"ended, then lost", {End, Loose}, true, false, {"LevelEnd"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelWorld l;
        l.w.Tick();
        LogCapture log;
        for (Call call : c.calls)
            call == End ? l.level->EndLevel() : l.level->LooseLevel();
        EXPECT_EQ(l.endPanel->ActiveSelf(), c.endShown);
        EXPECT_EQ(l.loosePanel->ActiveSelf(), c.loseShown);
        EXPECT_EQ(l.events, c.events);
        EXPECT_EQ(log.Count("LevelEnd"), c.endLines);
        EXPECT_TRUE(l.level->IsLevelOver());
    }
}

TEST(LevelPhaseTest, LosingShowsThePanelAndStopsNothing) {
    LevelWorld l;
    l.w.Tick();
    l.w.Press();
    l.w.Tick();
    l.level->LooseLevel();
    EXPECT_TRUE(l.loosePanel->ActiveSelf());
    l.w.Tick();
    EXPECT_EQ(l.level->LevelTime(), 0.5f);
    EXPECT_EQ(l.events, (Events{"GameStarted", "LevelLoose"}));
}

TEST(LevelPhaseTest, HintPulseFollowsRealTimeEvenInSlowMotion) {
    // The factor scales the sine's value, not its argument: below 1 the pulse never reaches 2,
    // above 1 it rests at 2 for part of each swing. Scales at 0.25 s, 0.5 s, ... 1.5 s of real
    // time, worked out by hand from 1 + smoothstep(|sin t| * factor), with time stopped.
    struct Case {
        float scaleMax;
        float scale[6];
    };
    const Case cases[] = {
        {1.0f, {1.15334f, 1.46916f, 1.76047f, 1.93257f, 1.99246f, 1.99998f}},
        {0.35f, {1.02120f, 1.07502f, 1.14359f, 1.20913f, 1.25768f, 1.28055f}},
        {2.5f, {1.67444f, 2, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        LevelWorld l;
        SetField(*l.level, "_scaleMax", c.scaleMax);
        l.w.engine.time().timeScale = 0;
        for (int i = 0; i < 6; ++i) {
            l.w.Tick();
            EXPECT_NEAR(l.pong->LocalScale().y, c.scale[i], 1e-4f)
                << "factor " << c.scaleMax << ", frame " << i;
        }
    }
}

TEST(LevelPhaseTest, RestartIsAnOperationOfSceneDataAndReloadsTheFirstScene) {
    LevelWorld l;
    l.w.engine.SetSceneList({{"Level", "level.json"}});
    l.w.engine.SetSceneLoader([](Scene&, const std::string&) { return true; });
    l.w.Tick();
    const auto* restart = l.w.engine.Types().FindOp(*l.level, "Restart");
    ASSERT_NE(restart, nullptr);
    const int loads = l.w.engine.SceneLoadCount();
    (*restart)(*l.level);
    l.w.Tick();
    EXPECT_EQ(l.w.engine.SceneLoadCount(), loads + 1);
    EXPECT_EQ(LevelManager::main.Get(), nullptr);  // the old level went with its scene
}

}  // namespace
