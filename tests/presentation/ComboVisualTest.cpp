// Hit words and score texts: one word at a time, words only in part one, score texts always.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/scene3d/Camera.h"
#include "game/core/Hittable.h"
#include "game/hammer/Hammer.h"
#include "game/level/LevelManager.h"
#include "game/presentation/ComboVisual.h"
#include "support/RaiseEvent.h"
#include "support/World.h"

using testing_support::Raise;
using namespace engine;
using game::ComboVisual;
using game::Hammer;
using game::LevelManager;
using testing_support::World;

namespace {

// Checks how hammer events turn into floating texts on a canvas. The fixture builds a small scene
// with a camera, a canvas parent and a ComboVisual fed with known words, colours and timings, then
// switches the hammer and level off so that the tests raise their events by hand. A hit on an
// object raises two events: the object event asks for a word, which is held back while another
// word is up, and the hittable event asks for a score text, which is not. The tests then read back
// the Text components in the scene, tell words from scores by their first character, and tick past
// a word's 0.5 s before expecting another.
class Target : public game::Hittable {
    ENGINE_COMPONENT(Target)
public:
    void ApplyHammerHit(float) override {}
};

// Two good words and colours leave room for a choice, so tests on good hits check membership in
// the list. The bad lists hold one entry each, which lets tests on bad words expect an exact text
// and colour. The alphas are all 1, so a fading word's alpha equals the share of its time left.
const std::vector<std::string> kGood = {"Nice", "Great"};
const std::vector<std::string> kBad = {"Oops"};
const std::vector<Rgba> kGoodColor = {{0, 1, 0, 1}, {0, 0, 1, 1}};
const std::vector<Rgba> kBadColor = {{1, 0, 0, 1}};

struct ComboVisualTest : ::testing::Test {
    World w;
    Hammer* hammer = nullptr;
    LevelManager* level = nullptr;
    ComboVisual* combo = nullptr;
    Camera* camera = nullptr;
    Transform* parent = nullptr;
    Transform* missPoint = nullptr;

    ComboVisualTest() {
        GameObject* prefab = w.engine.templates().CreateObject("Word", nullptr, true);
        Text* templateText = prefab->AddComponent<Text>();
        // A grey found in neither colour list nor equal to white, so a text that kept its
        // template's colour would fail the colour checks.
        templateText->color = {0.3f, 0.3f, 0.3f, 1};
        // Words grow from this scale toward _targetScale, so x runs from 2 to 3. The score text's
        // expected starting scale is also derived from it.
        prefab->transform().SetLocalScale({2, 2, 1});
        w.Build([&] {
            level = w.Create("Level")->AddComponent<LevelManager>();
            hammer = w.Create("Hammer")->AddComponent<Hammer>();
            GameObject* cam = w.Create("Camera");
            cam->tag = "MainCamera";
            cam->transform().SetPosition({0, 0, -10});
            camera = cam->AddComponent<Camera>();
            parent = &w.CreateUI("Texts", w.CreateUI("Canvas"))->transform();
            parent->SetLocalPosition({30, 20, 0});  // texts are placed in screen pixels anyway
            missPoint = &w.Create("MissPoint")->transform();
            missPoint->SetPosition({1, 1, 0});
            combo = w.Create("Combo")->AddComponent<ComboVisual>();
            SetField(*combo, "_comboTextParentTransform", Handle<Transform>(parent));
            SetField(*combo, "_comboTextPrefab", TemplateRef{"Word", Handle<GameObject>(prefab)});
            SetField(*combo, "_good", kGood);
            SetField(*combo, "_bad", kBad);
            SetField(*combo, "_goodColor", kGoodColor);
            SetField(*combo, "_badColor", kBadColor);
            SetField(*combo, "_targetScale", Vec3{3, 3, 1});
            // The tests wait 0.6 s between words: just longer than this, so the previous word has
            // gone and the gate is open again.
            SetField(*combo, "_duration", 0.5f);
            SetField(*combo, "_comboAnimationCurve", Curve::Linear(0, 0, 1, 1));
            SetField(*combo, "_defaultTransform", Handle<Transform>(missPoint));
        });
        w.Tick();
        // The events are raised straight on the disabled components, so what appears on screen
        // comes from the test's own calls.
        hammer->SetEnabled(false);
        level->SetEnabled(false);
    }

    // A score of 0 produces no score text, which is how tests that want the word alone on screen
    // call this.
    Target* MakeTarget(int score, Vec3 at = {0, 0, 0}) {
        GameObject* o = w.Create("Target");
        o->transform().SetPosition(at);
        Target* t = o->AddComponent<Target>();
        SetField(*t, "_score", score);
        return t;
    }
    // The first event brings up the word and the second the score text. Tests that need just one
    // of the two raise that event on its own.
    void GoodHit(Target* t) {
        Raise(hammer->OnHammerHitObjectSucessEvent, &t->transform());
        Raise(hammer->OnHammerGoodHitHittableEvent, t);
    }
    void BadHit(Target* t) {
        Raise(hammer->OnHammerHitObjectFailEvent, &t->transform());
        Raise(hammer->OnHammerBadHitHittableEvent, t);
    }
    // Texts on screen, split into words and score texts by what they say.
    std::vector<Text*> Texts() {
        std::vector<Text*> out;
        // The templates are not found here, as the tests' exact counts rely on: they belong to the
        // engine's template store, not to this scene.
        for (Text* t : w.scene().FindAllOfType<Text>())
            out.push_back(t);
        return out;
    }
    static bool IsScore(const Text* t) {
        // Works because no word in the lists starts with a sign, while a score text does, even
        // "+-5" for a negative score.
        return !t->text.empty() && (t->text[0] == '+' || t->text[0] == '-');
    }
    int Words() {
        int n = 0;
        for (Text* t : Texts())
            n += IsScore(t) ? 0 : 1;
        return n;
    }
    std::vector<std::string> Scores() {
        std::vector<std::string> out;
        for (Text* t : Texts())
            if (IsScore(t))
                out.push_back(t->text);
        return out;
    }
};

TEST_F(ComboVisualTest, TwoQuickGoodHitsShowOneWordAndTwoScoreTexts) {
    Target* a = MakeTarget(25, {1, 0, 0});
    Target* b = MakeTarget(10, {-1, 0, 0});
    GoodHit(a);
    w.Tick();
    GoodHit(b);
    EXPECT_EQ(Words(), 1);
    // Oldest first, although the newer score text is the earlier sibling under the parent.
    EXPECT_EQ(Scores(), (std::vector<std::string>{"+25", "+10"}));
    EXPECT_FALSE(combo->CanShow());
}

// The canvas draws siblings in order, the last on top: score texts, which come after their
// word, go beneath every text up, so no word is ever covered by a score.
TEST_F(ComboVisualTest, ScoreTextsAreDrawnBeneathTheWord) {
    GoodHit(MakeTarget(25, {1, 0, 0}));
    w.Tick();
    GoodHit(MakeTarget(10, {-1, 0, 0}));
    // The second hit comes while the first word is still up, so it adds a score text but no word.
    // From bottom to top the children are "+10", "+25" and the word, each score text having gone
    // in at the bottom.
    ASSERT_EQ(parent->ChildCount(), 3);
    const Text* top = parent->GetChild(2)->gameObject().GetComponent<Text>();
    ASSERT_NE(top, nullptr);
    EXPECT_FALSE(IsScore(top)) << "on top: " << top->text;
    EXPECT_EQ(parent->GetChild(0)->gameObject().GetComponent<Text>()->text, "+10");
}

TEST_F(ComboVisualTest, WordGateOpensWhenTheWordHasFaded) {
    Target* a = MakeTarget(5);
    GoodHit(a);
    w.TickSeconds(0.6f);
    EXPECT_EQ(Words(), 0);
    EXPECT_TRUE(combo->CanShow());
    GoodHit(a);
    EXPECT_EQ(Words(), 1);
}

TEST_F(ComboVisualTest, WordIsPlacedAtTheScreenPointTiltedAndFromTheLists) {
    Target* a = MakeTarget(0, {2, -1, 3});
    GoodHit(a);
    std::vector<Text*> texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    Text* word = texts[0];
    // Comparing the world position matters here: the parent sits at (30, 20), so a screen point
    // written as a local position would be off by that much.
    EXPECT_EQ(&word->transform().Parent()->gameObject(), &parent->gameObject());
    EXPECT_TRUE(Approximately(word->transform().Position(),
                              camera->WorldToScreenPoint(a->transform().Position())));
    EXPECT_NE(std::find(kGood.begin(), kGood.end(), word->text), kGood.end());
    EXPECT_NE(std::find(kGoodColor.begin(), kGoodColor.end(), word->color), kGoodColor.end());
}

// A word's size follows the curve (held to 0..1) while its fade runs straight with time.
TEST_F(ComboVisualTest, WordGrowsAlongTheCurveAndFadesLinearly) {
    // Overshoots to 2 at a quarter, dips to -1 at three quarters: clamped to full and to none.
    SetField(*combo, "_comboAnimationCurve",
             Curve({{0, 0, 0, 0}, {0.25f, 2, 0, 0}, {0.75f, -1, 0, 0}, {1, 0.5f, 0, 0}}));
    struct Case {
        int frames;   // of 1/8 s, into the 0.5 s word
        float scale;  // x of the local scale, from 2 toward 3
        float alpha;
    };
    // One frame is 0.125 / 0.5 = a quarter of the word's time: the curve's 2 is held to 1, giving
    // scale 3, with alpha 0.75. Three frames are three quarters: the curve's -1 is held to 0,
    // giving scale 2, with alpha 0.25.
    for (Case c : {Case{1, 3, 0.75f}, Case{3, 2, 0.25f}}) {
        GoodHit(MakeTarget(0));
        std::vector<Text*> texts = Texts();
        ASSERT_EQ(texts.size(), 1u);
        Text* word = texts[0];
        const Rgba color = word->color;
        w.TickWith(0.125f, c.frames);
        EXPECT_FLOAT_EQ(word->transform().LocalScale().x, c.scale) << c.frames;
        EXPECT_FLOAT_EQ(word->transform().LocalScale().z, 1) << c.frames;
        EXPECT_NEAR(word->color.a, c.alpha, 1e-5f) << c.frames;
        EXPECT_EQ(word->color.g, color.g) << "only the alpha fades";
        // Lets the word run out, so that the next case gets a fresh word and again finds exactly
        // one text.
        w.TickSeconds(0.6f);
        ASSERT_TRUE(combo->CanShow());
    }
}

TEST_F(ComboVisualTest, TiltIsAWholeDegreeFromMinusTwentyToNineteen) {
    Target* a = MakeTarget(0);
    std::set<int> seen;
    // There are 40 possible tilts. If they are equally likely, 400 words miss a given end of the
    // range about 4 times in 100,000 runs, so both ends can be expected.
    for (int i = 0; i < 400; ++i) {
        GoodHit(a);
        std::vector<Text*> texts = Texts();
        ASSERT_EQ(texts.size(), 1u);
        const Vec3 e = texts[0]->transform().LocalEulerAngles();
        EXPECT_NEAR(e.x, 0, 1e-3f);
        EXPECT_NEAR(e.y, 0, 1e-3f);
        // Euler angles may be reported in 0..360, so a tilt of -20 can read as 340; this folds it
        // back to a signed angle.
        const float z = e.z > 180 ? e.z - 360 : e.z;
        const int whole = static_cast<int>(std::lround(z));
        EXPECT_NEAR(z, whole, 1e-3f);
        seen.insert(whole);
        w.TickSeconds(0.6f);
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(*seen.begin(), -20);
    EXPECT_EQ(*seen.rbegin(), 19);
}

TEST_F(ComboVisualTest, MissWhileAWordShowsShowsNothingElseTheMissWord) {
    Target* a = MakeTarget(5);
    GoodHit(a);
    Raise(hammer->OnHammerMissedHitEvent);
    EXPECT_EQ(Texts().size(), 2u);  // the word and the score text only
    // Long enough for the score text to go as well, so the miss word is the one text left to find.
    w.TickSeconds(0.6f);
    Raise(hammer->OnHammerMissedHitEvent);
    std::vector<Text*> texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "Oops");
    EXPECT_EQ(texts[0]->color, kBadColor[0]);
    EXPECT_TRUE(Approximately(texts[0]->transform().Position(),
                              camera->WorldToScreenPoint(missPoint->Position())));
}

TEST_F(ComboVisualTest, AfterPartOneOnlyScoreTexts) {
    Raise(level->OnFirstPartEndedEvent);
    Target* a = MakeTarget(7);
    GoodHit(a);
    BadHit(a);
    Raise(hammer->OnHammerMissedHitEvent);
    EXPECT_EQ(Words(), 0);
    EXPECT_EQ(Scores(), (std::vector<std::string>{"+7", "-7"}));
}

TEST_F(ComboVisualTest, ScoreTextSignsAndZero) {
    struct Case {
        int score;
        bool good;
        std::vector<std::string> shown;
    };
    // The sign comes from the kind of hit and is put before the number as it stands, so a good hit
    // worth -5 reads "+-5". Zero shows no score text, whichever sign it would have had.
    const std::vector<Case> cases = {
        {25, true, {"+25"}}, {25, false, {"-25"}}, {-5, true, {"+-5"}}, {0, true, {}}};
    for (const Case& c : cases) {
        Target* t = MakeTarget(c.score);
        c.good ? GoodHit(t) : BadHit(t);
        EXPECT_EQ(Scores(), c.shown) << c.score;
        // A score of 0 still gets its word.
        EXPECT_EQ(Words(), 1) << c.score;
        w.TickSeconds(0.6f);
    }
}

TEST_F(ComboVisualTest, ScoreTextIsWhiteScatteredAndFadesAway) {
    Target* a = MakeTarget(3, {0, 0, 0});
    // Without the object event there is no word, so the one text found must be the score.
    Raise(hammer->OnHammerGoodHitHittableEvent, a);
    std::vector<Text*> texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    Text* score = texts[0];
    EXPECT_EQ(score->color, Rgba::White());
    const Vec3 screen = camera->WorldToScreenPoint(a->transform().Position());
    // The scatter picks a direction, not a distance: the text lands 100 from the screen point
    // whichever way it goes.
    EXPECT_NEAR(Distance(score->transform().Position(), screen), 100, 1e-2f);
    // The template's (2, 2, 1) times 1.2.
    EXPECT_TRUE(Approximately(score->transform().LocalScale(), Vec3{2.4f, 2.4f, 1.2f}));
    const Vec3 placed = score->transform().Position();
    w.TickSeconds(0.2f);
    // No rise is set in the fixture, so the text fades and grows in place.
    EXPECT_TRUE(Approximately(score->transform().Position(), placed));
    EXPECT_LT(score->color.a, 1);
    EXPECT_GT(score->transform().LocalScale().x, 2.4f);
    w.TickSeconds(0.2f);
    EXPECT_TRUE(Texts().empty());
}

// A safe hit shares the bad word list, but its hittable event adds no score text.
TEST_F(ComboVisualTest, SafeHitShowsABadWordButNoScore) {
    Target* a = MakeTarget(9);
    Raise(hammer->OnHammerHitObjectSafeEvent, &a->transform());
    Raise(hammer->OnHammerSafeHitHittableEvent, a);
    std::vector<Text*> texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "Oops");
}

TEST_F(ComboVisualTest, EmptyListsShowNoWordAndKeepTheGateOpen) {
    SetField(*combo, "_good", std::vector<std::string>{});
    // The bad words are still filled in, so this covers a word without a colour, while the good
    // list covers a colour without a word. Either gap is enough to show nothing, and the gate must
    // not close for a word that never appeared.
    SetField(*combo, "_badColor", std::vector<Rgba>{});
    Target* a = MakeTarget(4);
    GoodHit(a);
    BadHit(a);
    Raise(hammer->OnHammerMissedHitEvent);
    EXPECT_EQ(Words(), 0);
    EXPECT_TRUE(combo->CanShow());
    EXPECT_EQ(Scores(), (std::vector<std::string>{"+4", "-4"}));
}

// Laid out by the scene: the word and the score text each at their own offset from the struck
// object's screen point, the score text from a template of its own, scattered by the scene's
// amount and rising by the scene's distance as it fades.
TEST_F(ComboVisualTest, SceneLaysTheWordAndTheScoreTextApart) {
    GameObject* scorePrefab = w.engine.templates().CreateObject("Score", nullptr, true);
    scorePrefab->AddComponent<Text>()->fontSize = 30;
    SetField(*combo, "_wordOffset", Vec3{-150, 0, 0});
    SetField(*combo, "_scoreTextPrefab", TemplateRef{"Score", Handle<GameObject>(scorePrefab)});
    SetField(*combo, "_scoreTextOffset", Vec3{320, 10, 0});
    // With no scatter the score text's position is exact and can be compared directly with the
    // offset.
    SetField(*combo, "_scoreTextScatter", 0.0f);
    SetField(*combo, "_scoreTextRise", Vec3{0, 90, 0});
    Target* a = MakeTarget(25, {2, -1, 3});
    const Vec3 at = camera->WorldToScreenPoint(a->transform().Position());
    GoodHit(a);
    Text* word = nullptr;
    Text* score = nullptr;
    for (Text* t : Texts())
        (IsScore(t) ? score : word) = t;
    ASSERT_TRUE(word && score);
    EXPECT_TRUE(Approximately(word->transform().Position(), at + Vec3{-150, 0, 0}));
    EXPECT_TRUE(Approximately(score->transform().Position(), at + Vec3{320, 10, 0}));
    EXPECT_EQ(score->fontSize, 30) << "the score text's own template";
    EXPECT_NE(word->fontSize, 30);
    w.TickSeconds(0.175f);
    // Half of the 90 pixel rise. The tolerance here and below leaves room for time advancing in
    // whole frames.
    EXPECT_NEAR(score->transform().Position().y, at.y + 10 + 45, 3);
    w.TickSeconds(0.15f);
    // Near the top of the rise but before the text is removed, since the pointer is still read
    // here.
    EXPECT_NEAR(score->transform().Position().y, at.y + 10 + 90, 6);
}

}  // namespace
