// The hit word and the score text of a strike both come up at the struck nail under the head.
// Laid out as the shipped level sets them, they never cover each other at any moment of their
// animations, whatever word is drawn, whatever tilt the word takes and wherever the scatter puts
// the score; and every text fits the rectangle it is laid out in, so that the rectangles
// compared are what the player sees.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/FieldAccess.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/hammer/Hammer.h"
#include "game/presentation/ComboVisual.h"
#include "game/targets/HittableWithForce.h"
#include "level_e2e/ShippedScene.h"

namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Text;
using shipped_scene::ShippedScene;

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool IsScore(const Text& t) {
    return !t.text.empty() && (t.text[0] == '+' || t.text[0] == '-');
}

// The screen rectangle of a text as drawn: scaled, and widened by its tilt about its centre.
Rect Bounds(const Text& text) {
    const auto& rt = dynamic_cast<const RectTransform&>(text.transform());
    const Rect r = rt.ScreenRect();
    const float rad = rt.EulerAngles().z * engine::Mathf::Deg2Rad;
    const float c = std::abs(std::cos(rad)), s = std::abs(std::sin(rad));
    const float w = r.width * c + r.height * s, h = r.width * s + r.height * c;
    const engine::Vec2 centre = r.Center();
    return {centre.x - w / 2, centre.y - h / 2, w, h};
}

const std::vector<std::string>& Words(engine::Component& combo, const char* field) {
    const auto fields = engine::CollectFields(combo);
    const engine::FieldSlot* slot = engine::FindField(fields, field);
    EXPECT_NE(slot, nullptr) << field;
    return *static_cast<const std::vector<std::string>*>(slot->member);
}

TEST_F(ShippedScene, HitWordAndScoreTextNeverCoverEachOther) {
    std::vector<std::string> errors;
    ASSERT_TRUE(
        engine::data::LoadFile(run.engine, run.engine.scene(), "templates/nail.json", errors))
        << (errors.empty() ? "" : errors.front());
    run.Tick();
    engine::GameObject* nailObject = Find("Nail");
    ASSERT_NE(nailObject, nullptr);
    nailObject->transform().SetPosition(Find("StrikePoint")->transform().Position());
    auto* nail = nailObject->GetComponent<game::HittableWithForce>();
    auto* combo = Find("Level")->GetComponent<game::ComboVisual>();
    game::Hammer* hammer = game::Hammer::main.Get();
    ASSERT_TRUE(nail && combo && hammer);

    std::string error;
    auto font = engine::render::FontAtlas::Bake(engine::render::RendererConfig{}.fontPaths, error);
    ASSERT_NE(font, nullptr) << error;
    auto fits = [&](const Text& t, const std::string& what) {
        const auto face =
            t.bold ? engine::render::FontFace::Bold : engine::render::FontFace::Regular;
        const float width = font->Measure(what, t.fontSize, face).x;
        const Rect box = dynamic_cast<const RectTransform&>(t.transform()).LocalRect();
        EXPECT_LE(width, box.width) << '"' << what << "\" is wider than its rectangle";
        EXPECT_LE(t.fontSize, box.height) << '"' << what << "\" is taller than its rectangle";
    };

    int compared = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool good = round % 2 == 0;
        if (good)
            hammer->GoodHit(&nail->transform(), nail);
        else
            hammer->FailedHit(&nail->transform(), nail);
        bool checkedFit = false;
        do {
            std::vector<const Text*> words, scores;
            for (const Text* t : run.engine.scene().FindAllOfType<Text>())
                if (t->transform().Parent() == &Find("ComboLayer")->transform())
                    (IsScore(*t) ? scores : words).push_back(t);
            ASSERT_LE(words.size(), 1u);
            for (const Text* score : scores) {
                for (const Text* word : words) {
                    EXPECT_FALSE(Overlap(Bounds(*word), Bounds(*score)))
                        << word->text << " and " << score->text;
                    ++compared;
                }
            }
            if (!checkedFit && !words.empty() && !scores.empty()) {
                for (const std::string& w : Words(*combo, good ? "_good" : "_bad"))
                    fits(*words[0], w);
                fits(*scores[0], scores[0]->text);
                checkedFit = true;
            }
            run.Tick();
        } while (!combo->CanShow());
    }
    EXPECT_GT(compared, 300) << "the two were on screen together";
}

}  // namespace
