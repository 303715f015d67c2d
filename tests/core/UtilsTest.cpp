// The tween and timing routines: value sequences of the float tweens, the completion order and
// early ends of each member, what a stopped clock freezes, and the small geometric helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene3d/MeshRenderer.h"
#include "engine/scene3d/TextMesh.h"
#include "engine/ui/Text.h"
#include "game/core/Tween.h"
#include "game/core/Utils.h"
#include "support/World.h"

using namespace engine;
using game::Utils;
using testing_support::World;

namespace {

// A component with no behaviour of its own. It gives the routines an owner to start and stop them
// on, and its transform and game object serve as targets in several tests.
class TweenHost : public Component {
    ENGINE_COMPONENT(TweenHost)
};

std::string Text(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// A world ticking at 0.25 s with one host to run routines on.
struct UtilsTest : ::testing::Test {
    // A quarter is exact in binary, so frame times add up without rounding and several tests can
    // compare results for equality.
    World w{0.25f};
    TweenHost* host = nullptr;
    // Values and named events go into one list, so the order between them can be checked too.
    std::vector<std::string> calls;

    UtilsTest() {
        w.Build([&] { host = w.Create("host")->AddComponent<TweenHost>(); });
        w.Tick();
    }
    // The returned action writes into this fixture through the captured pointer, so it must not be
    // called after the fixture is gone.
    Utils::FloatAction Record() {
        return [this](float v) { calls.push_back(Text(v)); };
    }
    // The text is captured by value, because the action is called long after the argument has
    // gone.
    Utils::Action Mark(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
    bool Running(RoutineHandle h) { return w.engine.routines().IsRunning(h); }
};

using Calls = std::vector<std::string>;

// Each case plays one tween frame by frame and compares the whole list of calls. The final action
// comes just before the end value, and nothing may follow that value.
TEST_F(UtilsTest, LerpFloatSequences) {
    struct Case {
        const char* name;
        float duration;
        bool smooth, reverse, unscaled;
        float timeScale;
        std::vector<float> deltas;  // one frame each
        int stopAfter;              // frames after which the owner stops it; -1 never
        Calls expected;
    };
    // Four of these frames fill a duration of 1 s, the fifth would show a call made after the end.
    // The smoothed cases follow 3t² - 2t³, which gives 0.15625 at 0.25 and 0.84375 at 0.75.
    const std::vector<float> steady(5, 0.25f);
    // clang-format off
    const std::vector<Case> cases = {
        {"steady", 1, false, false, false, 1, steady, -1, {"0", "0.25", "0.5", "0.75", "final", "1"}},
        {"reversed", 1, false, true, false, 1, steady, -1, {"1", "0.75", "0.5", "0.25", "final", "0"}},
        {"smoothed", 1, true, false, false, 1, steady, -1, {"0", "0.15625", "0.5", "0.84375", "final", "1"}},
        {"smoothed reversed", 1, true, true, false, 1, steady, -1, {"1", "0.84375", "0.5", "0.15625", "final", "0"}},
        {"duration 0", 0, false, false, false, 1, steady, -1, {"0", "final", "1"}},
        {"duration 0, clock stopped", 0, false, false, false, 0, steady, -1, {"0", "final", "1"}},
        {"frame jumps past 1", 0.5f, false, false, false, 1, {.25f, .2f, .1f, .25f}, -1, {"0", "0.5", "0.9", "final", "1"}},
        // A stopped clock holds the tween: the start value again every frame, never the end.
        {"time scale 0", 1, false, false, false, 0, {.25f, .25f, .25f}, -1, {"0", "0", "0", "0"}},
        {"scaled, slowed", 1, false, false, false, 0.5f, {.25f, .25f, .25f, .25f}, -1, {"0", "0.125", "0.25", "0.375", "0.5"}},
        {"unscaled, time scale 0", 1, false, false, true, 0, steady, -1, {"0", "0.25", "0.5", "0.75", "final", "1"}},
        {"unscaled, slowed", 1, false, false, true, 0.5f, steady, -1, {"0", "0.25", "0.5", "0.75", "final", "1"}},
        {"stopped after two steps", 1, false, false, false, 1, steady, 1, {"0", "0.25"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        calls.clear();
        // Every case sets the time scale itself, because the value left by the case before stays
        // in force.
        w.engine.time().timeScale = c.timeScale;
        // Both functions have the same signature, so one pointer can stand for either and the rest
        // of the loop is shared.
        auto tween = c.unscaled ? &Utils::LerpFloatUnscaled : &Utils::LerpFloat;
        RoutineHandle h =
            host->StartRoutine(tween(c.duration, Record(), Mark("final"), c.smooth, c.reverse));
        // Starting the routine already hands over the first value, before any frame has passed. A
        // reversed tween starts at 1.
        ASSERT_EQ(calls, Calls{c.reverse ? "1" : "0"}) << c.name << ": start value is synchronous";
        for (size_t i = 0; i < c.deltas.size(); ++i) {
            // The stop comes before the tick of the same index. With stopAfter 1 a single frame
            // has run, leaving the start value and 0.25.
            if (static_cast<int>(i) == c.stopAfter)
                host->StopRoutine(h);
            w.TickWith(c.deltas[i]);
        }
        EXPECT_EQ(calls, c.expected) << c.name;
        // Cases with a stopped or slowed clock are still running here, and would otherwise write
        // into the list of the next case.
        host->StopRoutine(h);
    }
}

// The loop under every tween: a setter that finds its target gone ends the tween then and there,
// without the end step; otherwise the end step gets the setter to hand the end value to.
TEST_F(UtilsTest, TweenEndsWhereItsSetterSaysTheTargetIsGone) {
    // The number is the setter call, counted from 0, that finds the target gone, -1 never matches.
    // At 0 the tween ends on its very first value and records nothing.
    for (int goneAt : {0, 2, -1}) {
        calls.clear();
        int sets = 0;
        // Returning false tells the tween that its target is gone. The count goes up on every
        // call, so only the chosen call can answer false.
        auto set = [&](float v) {
            if (sets++ == goneAt)
                return false;
            calls.push_back(Text(v));
            return true;
        };
        // The parameter is auto because the setter arrives with its own lambda type. The end step
        // picks the end value itself: it passes 1 although the reversed tween was running toward
        // 0.
        auto finish = [&](auto& setter) {
            calls.push_back("finish");
            setter(1.0f);
        };
        RoutineHandle h = host->StartRoutine(
            game::Tween(&game::ScaledClock, 1, &game::Ease::Reverse, set, finish));
        // Five ticks outlast the 1 s tween, so it is over before the local variables its lambdas
        // refer to go out of scope.
        for (int i = 0; i < 5; ++i)
            w.Tick();
        const Calls expected = goneAt == 0   ? Calls{}
                               : goneAt == 2 ? Calls{"1", "0.75"}
                                             : Calls{"1", "0.75", "0.5", "0.25", "finish", "1"};
        EXPECT_EQ(calls, expected) << "gone at set " << goneAt;
        EXPECT_FALSE(Running(h));
    }
}

TEST_F(UtilsTest, MissingFinalActionIsSkipped) {
    // No final action is given, so the end value follows the last step directly. The third tick
    // must add nothing.
    host->StartRoutine(Utils::LerpFloat(0.5f, Record()));
    w.Tick(3);
    EXPECT_EQ(calls, (Calls{"0", "0.5", "1"}));
}

TEST_F(UtilsTest, LerpScaleAppliesTheTargetBeforeToDo) {
    Transform& t = host->transform();
    t.SetLocalScale({1, 1, 1});
    // The scale is stored as the callback sees it, which proves that the target was already
    // applied and not just that the call came.
    std::vector<Vec3> atToDo;
    host->StartRoutine(
        Utils::LerpScale(&t, {3, 5, 1}, 1, false, [&] { atToDo.push_back(t.LocalScale()); }));
    EXPECT_EQ(t.LocalScale(), (Vec3{1, 1, 1}));
    w.Tick();
    // A quarter of the way from (1, 1, 1) to (3, 5, 1).
    EXPECT_EQ(t.LocalScale(), (Vec3{1.5f, 2, 1}));
    w.Tick(2);
    // Three of the four frames have passed, so the callback must not have run yet.
    EXPECT_TRUE(atToDo.empty());
    w.Tick();
    ASSERT_EQ(atToDo.size(), 1u);
    EXPECT_EQ(atToDo[0], (Vec3{3, 5, 1}));
}

// The tween starts from the local scale it finds, whatever the parent's scale.
TEST_F(UtilsTest, LerpScaleStartsFromTheLocalScaleItFinds) {
    // The parent's scale makes the world scale (6, 12, 3), so a tween that started from it would
    // show at once.
    GameObject* parent = w.Create("parent");
    parent->transform().SetLocalScale({3, 3, 3});
    Transform& t = w.Create("scaled", parent)->transform();
    t.SetLocalScale({2, 4, 1});
    host->StartRoutine(Utils::LerpScale(&t, {4, 4, 3}, 1, false));
    EXPECT_EQ(t.LocalScale(), (Vec3{2, 4, 1}));
    w.Tick();
    // x and z are a quarter of the way from 2 to 4 and from 1 to 3, while y already stands at its
    // goal.
    EXPECT_EQ(t.LocalScale(), (Vec3{2.5f, 4, 1.5f}));
}

TEST_F(UtilsTest, LerpScaleSmoothsAndFreezesWithTheClock) {
    Transform& t = host->transform();
    host->StartRoutine(Utils::LerpScale(&t, {2, 2, 2}, 1, true));
    w.Tick();
    // Smoothing turns a quarter of the time into 0.15625 of the way, here from 1 to 2.
    EXPECT_FLOAT_EQ(t.LocalScale().x, 1.15625f);
    w.engine.time().timeScale = 0;
    // These ticks last longer than what is left of the tween, so it would have finished if it
    // counted real time.
    w.Tick(5);
    EXPECT_FLOAT_EQ(t.LocalScale().x, 1.15625f);
}

TEST_F(UtilsTest, LerpScaleTowardTheCurrentScaleEndsAtOnce) {
    Transform& t = host->transform();
    t.SetLocalScale({2, 2, 2});
    int done = 0;
    // The difference of about a millionth counts as no difference. The routine ends within the
    // start call and its callback never runs, not even once for an early finish.
    RoutineHandle h =
        host->StartRoutine(Utils::LerpScale(&t, {2, 2, 2.000001f}, 1, false, [&] { ++done; }));
    EXPECT_FALSE(Running(h));
    w.Tick(6);
    EXPECT_EQ(done, 0);
}

TEST_F(UtilsTest, LerpScaleStoppedHalfwayKeepsItsScale) {
    Transform& t = host->transform();
    int done = 0;
    RoutineHandle h =
        host->StartRoutine(Utils::LerpScale(&t, {3, 3, 3}, 1, false, [&] { ++done; }));
    w.Tick(2);
    // A stop leaves the scale where the last frame put it, halfway from 1 to 3. It neither jumps
    // to the goal nor runs the callback.
    host->StopRoutine(h);
    w.Tick(4);
    EXPECT_EQ(t.LocalScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(done, 0);
}

struct ColorCase {
    const char* name;
    Rgba start, target;
    bool saveAlpha;
    Rgba expectedEnd;
};

// The order differs from LerpScale: here the callback comes first and the exact target is set
// after it.
TEST_F(UtilsTest, LerpColorRunsToDoBeforeTheExactTarget) {
    MeshRenderer* r = host->gameObject().AddComponent<MeshRenderer>();
    r->material.SetColor("_Color", {0, 0, 0, 0.5f});
    std::vector<Rgba> atToDo;
    // With the alpha kept, the target's alpha of 1 is ignored and the material stays at 0.5
    // throughout.
    RoutineHandle h = host->StartRoutine(Utils::LerpColor(
        r, {1, 0.5f, 0, 1}, 1, true, [&] { atToDo.push_back(r->material.GetColor("_Color")); }));
    w.Tick();
    EXPECT_EQ(r->material.GetColor("_Color"), (Rgba{0.25f, 0.125f, 0, 0.5f}));
    w.Tick(4);
    ASSERT_EQ(atToDo.size(), 1u);
    // toDo still sees the last intermediate colour; the target lands after it.
    EXPECT_EQ(atToDo[0], (Rgba{0.75f, 0.375f, 0, 0.5f}));
    EXPECT_EQ(r->material.GetColor("_Color"), (Rgba{1, 0.5f, 0, 0.5f}));
    EXPECT_FALSE(Running(h));
}

// When no visible change is left to make, the tween ends within the start call, logs a warning and
// skips its callback. A difference in alpha alone counts as none when the alpha is kept.
TEST_F(UtilsTest, LerpColorWithNothingToDoWarnsAndEnds) {
    struct Case {
        const char* name;
        Rgba target;
        bool saveAlpha;
    };
    const std::vector<Case> cases = {
        {"same colour", {0.2f, 0.4f, 0.6f, 1}, false},
        {"differs only in alpha, alpha kept", {0.2f, 0.4f, 0.6f, 0.1f}, true},
    };
    MeshRenderer* r = host->gameObject().AddComponent<MeshRenderer>();
    for (const Case& c : cases) {
        r->material.SetColor("_Color", {0.2f, 0.4f, 0.6f, 1});
        // A new capture for each case, so the single expected warning is not counted together with
        // the one before.
        LogCapture log;
        int done = 0;
        RoutineHandle h =
            host->StartRoutine(Utils::LerpColor(r, c.target, 1, c.saveAlpha, [&] { ++done; }));
        EXPECT_FALSE(Running(h)) << c.name;
        w.Tick(6);
        EXPECT_EQ(done, 0) << c.name;
        EXPECT_EQ(log.Count("Same color"), 1) << c.name;
        EXPECT_EQ(log.Lines().at(0).level, LogLevel::Warning) << c.name;
    }
}

// Both renderers start out white, so painting a material they share would turn the second one
// black as well.
TEST_F(UtilsTest, LerpColorPaintsOnlyItsOwnRenderer) {
    MeshRenderer* a = host->gameObject().AddComponent<MeshRenderer>();
    MeshRenderer* b = w.Create("other")->AddComponent<MeshRenderer>();
    host->StartRoutine(Utils::LerpColor(a, Rgba::Black(), 0.5f));
    w.Tick(3);
    EXPECT_EQ(a->material.GetColor("_Color"), Rgba::Black());
    EXPECT_EQ(b->material.GetColor("_Color"), Rgba::White());
}

// The colour tween and the text fade run on scaled time: a stopped clock holds them where they
// are, without their final callback, and they go on when the clock does.
TEST_F(UtilsTest, ColourTweenAndTextFadeStandStillWhileTheClockIsStopped) {
    struct Case {
        const char* name;
        bool fade;  // FadeTextMesh; otherwise LerpColor
    };
    // Both routines last 1 s and get the same checks, the name also labels the object made for
    // each.
    for (Case c : {Case{"LerpColor", false}, Case{"FadeTextMesh", true}}) {
        GameObject* obj = w.Create(c.name);
        auto* renderer = obj->AddComponent<MeshRenderer>();
        renderer->material.SetColor("_Color", {0, 0, 0, 1});
        auto* text = obj->AddComponent<TextMesh>();
        text->color = {1, 1, 1, 1};
        int done = 0;
        if (c.fade)
            host->StartRoutine(
                Utils::FadeTextMesh(1, text, {4, 0, 0}, {3, 3, 3}, {}, false, [&] { ++done; }));
        else
            host->StartRoutine(Utils::LerpColor(renderer, {1, 1, 1, 1}, 1, false, [&] { ++done; }));
        // What the tween drives, as a fraction of its way.
        auto progress = [&] {
            return c.fade ? 1 - text->color.a : renderer->material.GetColor("_Color").r;
        };
        w.Tick();
        EXPECT_FLOAT_EQ(progress(), 0.25f) << c.name;
        w.engine.time().timeScale = 0;
        // Eight ticks are 2 s of real time, twice the whole duration.
        w.Tick(8);
        EXPECT_FLOAT_EQ(progress(), 0.25f) << c.name;
        if (c.fade) {
            // Position and scale must stand still along with the alpha, each a quarter of the way:
            // 1 of 4 in x, and 1.5 on the way from 1 to 3.
            EXPECT_TRUE(Approximately(obj->transform().Position(), {1, 0, 0})) << c.name;
            EXPECT_TRUE(Approximately(obj->transform().LocalScale(), {1.5f, 1.5f, 1.5f})) << c.name;
        }
        EXPECT_EQ(done, 0) << c.name;
        w.engine.time().timeScale = 1;
        // The missing 0.75 s fits exactly into three ticks, so any time counted during the stop
        // would end the tween sooner than the progress above allows.
        w.Tick(3);
        EXPECT_EQ(done, 1) << c.name;
        EXPECT_FLOAT_EQ(progress(), 1) << c.name;
    }
}

// A wait of 0.5 s takes two frames of 0.25 s, or four at half speed. The scaled wait never ends
// while the clock stands, the unscaled one ignores the time scale.
TEST_F(UtilsTest, InvokeWaitsOnItsOwnClock) {
    struct Case {
        const char* name;
        bool unscaled;
        float timeScale;
        int expectedFrame;  // frame of the call, 0 for never within 6 frames
    };
    const std::vector<Case> cases = {
        {"scaled", false, 1, 2},
        {"scaled, clock stopped", false, 0, 0},
        {"real time, clock stopped", true, 0, 2},
        {"scaled, half speed", false, 0.5f, 4},
    };
    for (const Case& c : cases) {
        w.engine.time().timeScale = c.timeScale;
        int frame = 0;
        int64_t startFrame = Time::FrameCount();
        auto invoke = c.unscaled ? &Utils::InvokeUnscaled : &Utils::Invoke;
        RoutineHandle h = host->StartRoutine(
            invoke(0.5f, [&] { frame = static_cast<int>(Time::FrameCount() - startFrame); }));
        // The action must not run within the start call, even though the routine has begun.
        EXPECT_EQ(frame, 0) << c.name;
        w.Tick(6);
        EXPECT_EQ(frame, c.expectedFrame) << c.name;
        // With the clock stopped the wait is still pending here, and its action refers to a
        // variable that ends with this pass of the loop.
        host->StopRoutine(h);
    }
}

// An empty action is skipped, and the routine still ends normally.
TEST_F(UtilsTest, InvokeWithoutToDoJustEnds) {
    RoutineHandle h = host->StartRoutine(Utils::Invoke(0.25f, {}));
    w.Tick(2);
    EXPECT_FALSE(Running(h));
}

// Unlike Invoke, this needs no host, and it takes the current frame's delta off already within the
// call. With nothing left after that the action runs before the call returns.
TEST_F(UtilsTest, AsyncInvokeCountsDownFromTheCallingFrame) {
    struct Case {
        const char* name;
        float delay;
        float timeScale;
        int expectedFrame;  // frames after the call; -1 never within 6 frames
    };
    const std::vector<Case> cases = {
        {"no delay runs inside the call", 0, 1, 0},
        {"negative delay", -1, 1, 0},
        {"not a number counts as run down", std::nanf(""), 1, 0},
        // 0.5 - 0.25 in the call, - 0.25 at the first drain, runs at the second.
        {"two frames", 0.5f, 1, 2},
        {"a sliver left", 0.3f, 1, 2},
        {"clock stopped", 0.5f, 0, -1},
    };
    for (const Case& c : cases) {
        w.engine.time().timeScale = c.timeScale;
        w.Tick();  // the delta current at the call is this frame's
        // Here 0 is a real result, meaning the action ran inside the call, so -1 has to stand for
        // never.
        int frame = -1;
        int64_t startFrame = Time::FrameCount();
        Utils::AsyncInvoke(c.delay,
                           [&] { frame = static_cast<int>(Time::FrameCount() - startFrame); });
        // A delay of 0.3 has 0.05 left after the call. The first frame uses that up and the action
        // runs in the second, just as for 0.5.
        w.Tick(6);
        EXPECT_EQ(frame, c.expectedFrame) << c.name;
    }
}

// The first action throws within the call itself and the second during a later tick. Both errors
// must end up in the log, without reaching the caller or breaking the frame.
TEST_F(UtilsTest, AsyncInvokeErrorGoesToTheLogNotTheCaller) {
    LogCapture log;
    EXPECT_NO_THROW(Utils::AsyncInvoke(0, [] { throw std::runtime_error("boom"); }));
    Utils::AsyncInvoke(0.25f, [] { throw std::runtime_error("later"); });
    EXPECT_NO_THROW(w.Tick(3));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_TRUE(log.Contains("later"));
}

TEST_F(UtilsTest, LoadSceneAsyncEndsAtOnceWhenTheLoadIsAlreadyDone) {
    LogCapture log;  // an unknown scene reports done at once (with an error line)
    RoutineHandle h = host->StartRoutine(Utils::LoadSceneAsync("Nowhere"));
    EXPECT_FALSE(Running(h));
}

TEST_F(UtilsTest, LoadSceneAsyncWaitsForTheLoad) {
    // The load happens at the end of the frame; until then the routine keeps waiting. Its
    // host goes with the old scene, which is why nobody in the game waits on it.
    w.engine.SetSceneList({{"Test", ""}, {"Next", ""}});
    // The loader builds nothing and just reports success, which is all this test needs for the
    // load to count.
    w.engine.SetSceneLoader([](Scene&, const std::string&) { return true; });
    RoutineHandle h = host->StartRoutine(Utils::LoadSceneAsync("Next"));
    EXPECT_TRUE(Running(h));
    // The count is taken before the tick, so the check below measures this one load whatever was
    // loaded earlier.
    int loads = w.engine.SceneLoadCount();
    w.Tick();
    EXPECT_EQ(w.engine.SceneLoadCount(), loads + 1);  // the host went with the old scene
}

// One way to run the fade: useLocal picks the space for position and rotation, and uiText picks
// which of the two text components is faded.
struct FadeCase {
    const char* name;
    bool useLocal;
    bool uiText;
};

TEST_F(UtilsTest, FadeTextMeshMovesScalesTurnsAndFades) {
    const std::vector<FadeCase> cases = {
        {"world mode, 3D text", false, false},
        {"local mode, 3D text", true, false},
        {"world mode, UI text", false, true},
    };
    for (const FadeCase& c : cases) {
        GameObject* parent = w.Create("parent");
        // The parent's offset and scale make world and local values differ, so using the wrong
        // space gives a wrong position.
        parent->transform().SetLocalPosition({10, 0, 0});
        parent->transform().SetLocalScale({2, 2, 2});
        GameObject* obj = w.Create("text", parent);
        // FadeTextMesh accepts either text type through the base class, so the pointer is kept as
        // a Component here.
        Component* text = nullptr;
        const Rgba startColor{0.2f, 0.4f, 0.8f, 1};
        if (c.uiText) {
            auto* t = obj->AddComponent<engine::Text>();
            t->color = startColor;
            text = t;
        } else {
            auto* t = obj->AddComponent<TextMesh>();
            t->color = startColor;
            text = t;
        }
        // The two text types each have a colour field of their own, so the pointer is cast back to
        // the type created above. The colour is returned as a copy and read anew at every call.
        auto color = [&] {
            if (c.uiText)
                return static_cast<engine::Text*>(text)->color;
            return static_cast<TextMesh*>(text)->color;
        };
        Transform& tr = obj->transform();
        // The text starts at world (10, 0, 0), local (0, 0, 0).
        const Vec3 target = c.useLocal ? Vec3{10, 0, 0} : Vec3{20, 0, 0};
        // In world space the way leads from x 10 to 20 and in local space from 0 to 10, so halfway
        // is 15 or 5.
        const Vec3 halfway = c.useLocal ? Vec3{5, 0, 0} : Vec3{15, 0, 0};
        std::vector<float> alphaAtFinal;
        host->StartRoutine(Utils::FadeTextMesh(1, text, target, {3, 3, 3}, {0, 90, 0}, c.useLocal,
                                               [&] { alphaAtFinal.push_back(color().a); }));
        w.Tick(2);
        const Vec3 pos = c.useLocal ? tr.LocalPosition() : tr.Position();
        EXPECT_TRUE(Approximately(pos, halfway)) << c.name;
        // Scale is local in both modes, whatever the parent's scale does to the world size.
        EXPECT_TRUE(Approximately(tr.LocalScale(), {2, 2, 2})) << c.name;
        const Quat rot = c.useLocal ? tr.LocalRotation() : tr.Rotation();
        // Halfway through a turn of 90 degrees the object faces 45. The angle between the
        // rotations is compared, with half a degree of tolerance.
        EXPECT_NEAR(Angle(rot, Quat::Euler(0, 45, 0)), 0, 0.5f) << c.name;
        EXPECT_FLOAT_EQ(color().a, 0.5f) << c.name;
        // Fading changes the alpha alone, so the blue part keeps its starting value.
        EXPECT_FLOAT_EQ(color().b, 0.8f) << c.name;
        w.Tick(3);
        ASSERT_EQ(alphaAtFinal.size(), 1u) << c.name;
        // The callback still sees the alpha of the last step, 1 - 0.75.
        EXPECT_FLOAT_EQ(alphaAtFinal[0], 0.25f) << c.name;  // the fade lands after finalAction
        EXPECT_EQ(color(), (Rgba{0.2f, 0.4f, 0.8f, 0})) << c.name;
        const Vec3 end = c.useLocal ? tr.LocalPosition() : tr.Position();
        EXPECT_TRUE(Approximately(end, target)) << c.name;
        EXPECT_TRUE(Approximately(tr.LocalScale(), {3, 3, 3})) << c.name;
    }
}

TEST_F(UtilsTest, FadeTextMeshOutlivedByItsRoutineStopsTouchingIt) {
    GameObject* obj = w.Create("text");
    auto* t = obj->AddComponent<TextMesh>();
    int done = 0;
    host->StartRoutine(Utils::FadeTextMesh(1, t, {5, 0, 0}, {1, 1, 1}, {}, true, [&] { ++done; }));
    w.scene().Destroy(obj);
    w.Tick(6);  // must not touch the destroyed text (ASan would catch it)
    // Losing the text does not cancel the routine: it runs its time out and still calls the final
    // action, once.
    EXPECT_EQ(done, 1);
}

// The control point is the third argument, after both ends. Values of t outside 0 to 1 are
// clamped, so -1 gives the first end and 2 the second.
TEST(UtilsGeometryTest, BezierPassesThroughItsEndsAndBendsTowardTheControl) {
    const Vec3 a{0, 0, 0}, b{4, 0, 0}, c{2, 4, 0};
    struct Case {
        float t;
        Vec3 expected;
    };
    const std::vector<Case> cases = {
        {0, a}, {1, b}, {-1, a}, {2, b}, {0.5f, a * 0.25f + c * 0.5f + b * 0.25f},
    };
    for (const Case& k : cases)
        EXPECT_TRUE(Approximately(Utils::GetBezierPos(a, b, c, k.t), k.expected)) << "t " << k.t;
}

// The named axis becomes 0 and the other two become 1, or -1 when the direction is a negative one
// such as down, left or back.
TEST(UtilsGeometryTest, DirectionMasksFlipTheKeptAxesOfNegativeDirections) {
    struct Case {
        const char* name;
        Vec3 value, expected;
    };
    // The Multiply forms put the given factor where the plain masks have 0. The factor keeps its
    // sign even for negative directions, so DownMultiply(7) is (-1, 7, -1).
    const std::vector<Case> cases = {
        {"NoUp", Utils::NoUp(), {1, 0, 1}},
        {"NoDown", Utils::NoDown(), {-1, 0, -1}},
        {"NoLeft", Utils::NoLeft(), {0, -1, -1}},
        {"NoRight", Utils::NoRight(), {0, 1, 1}},
        {"NoForward", Utils::NoForward(), {1, 1, 0}},
        {"NoBack", Utils::NoBack(), {-1, -1, 0}},
        {"UpMultiply", Utils::UpMultiply(7), {1, 7, 1}},
        {"DownMultiply", Utils::DownMultiply(7), {-1, 7, -1}},
        {"LeftMultiply", Utils::LeftMultiply(7), {7, -1, -1}},
        {"RightMultiply", Utils::RightMultiply(7), {7, 1, 1}},
        {"ForwardMultiply", Utils::ForwardMultiply(7), {1, 1, 7}},
        {"BackMultiply", Utils::BackMultiply(7), {-1, -1, 7}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.name;
}

}  // namespace
