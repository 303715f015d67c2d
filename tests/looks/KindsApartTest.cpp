// Bombs, golden nails, coins and plain nails can be told apart by a player who does not see
// their colours: drawn offscreen at a phone's size with the level's camera, where the hammer meets
// them and farther off, each kind's outline or marks differ from every other's under each
// simulated colour-vision deficiency and in greyscale, and none fades into the floor.
// With NAILRUSH_LOOKS_SHOTS set to a folder, the pictures are written there
// (scripts/kinds-screenshots.sh keeps them in docs/a11y).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ColourVision.h"
#include "Silhouette.h"
#include "engine/data/SceneFiles.h"
#include "engine/platform/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene3d/Camera.h"
#include "engine/scene3d/MeshRenderer.h"
#include "game/level/GameSettings.h"
#include "game/targets/Rotation.h"
#include "support/World.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using engine::render::Image;
using looks_test::Describe;
using looks_test::PixelRect;
using looks_test::ShapeDistance;
using looks_test::Silhouette;
using looks_test::Vision;

// 360 x 640: a phone's width in CSS pixels, at the game's 9:16.
constexpr int kWidth = 360;
constexpr int kHeight = 640;
// ... and keeps at least this share of the pixels it shows to normal vision: no part of it fades
// into the floor because only its hue set it apart.
constexpr float kKept = 0.9f;

struct Kind {
    const char* name;
    const char* slot;  // where the fixture mounts it
};
const Kind kKinds[] = {{"nail", "PlainSlot"},
                       {"golden nail", "GoldenSlot"},
                       {"coin", "CoinSlot"},
                       {"bomb", "BombSlot"}};

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every renderer below `root` that is drawn.
void Renderers(engine::Transform& root, std::vector<engine::MeshRenderer*>& out) {
    if (!root.gameObject().ActiveInHierarchy())
        return;
    for (auto* m : root.gameObject().GetComponents<engine::MeshRenderer>())
        if (m->Enabled())
            out.push_back(m);
    for (engine::Transform* child : root.Children())
        Renderers(*child, out);
}

class KindsApart : public ::testing::Test {
protected:
    static inline std::unique_ptr<engine::render::Window> window;
    static inline std::unique_ptr<engine::render::Renderer> renderer;
    static inline std::string error;

    static void SetUpTestSuite() {
        window = engine::render::Window::Open(engine::render::Window::Mode::Offscreen, kWidth,
                                              kHeight, "kinds apart", error);
        if (window)
            renderer = engine::render::Renderer::Create(error);
    }
    static void TearDownTestSuite() {
        renderer.reset();
        window.reset();
    }

    testing_support::World w;

    void SetUp() override {
        if (!window || !renderer)
            GTEST_SKIP() << "no GL ES 3 context: " << error;
        game::GameSettings::ForgetForRelaunch();
        engine::data::InstallSceneLoader(w.engine, NAILRUSH_ASSETS);
        w.engine.Add<engine::RenderModule>(*window, renderer.get());
        w.engine.SetDrawing(true);
        std::vector<std::string> errors;
        const std::string fixture = ReadText(std::string(NAILRUSH_TEST_DATA) + "/kinds.json");
        ASSERT_TRUE(
            engine::data::LoadFromString(w.engine, w.scene(), fixture, "kinds.json", errors))
            << (errors.empty() ? "" : errors.front());
        w.Tick();  // every Start, the random turns among them
        for (const char* name : kSlots) {
            _slots[name] = w.scene().Find(name);
            ASSERT_NE(_slots[name], nullptr) << name;
        }
    }

    GameObject& Slot(const std::string& name) { return *_slots.at(name); }

    // A part of the kind mounted in `slot`, by name.
    GameObject* Part(const std::string& slot, const std::string& name) {
        std::function<GameObject*(engine::Transform&)> find = [&](engine::Transform& t) {
            if (t.gameObject().name == name)
                return &t.gameObject();
            for (engine::Transform* child : t.Children())
                if (GameObject* found = find(*child))
                    return found;
            return static_cast<GameObject*>(nullptr);
        };
        return find(Slot(slot).transform());
    }

    // Holds the coin still at a turn from face-on and turns the bomb about its upright axis.
    void Pose(float coinDegrees, float bombDegrees) {
        GameObject* spin = Part("CoinSlot", "Spin");
        GameObject* turn = Part("BombSlot", "Turn");
        ASSERT_TRUE(spin && turn);
        spin->GetComponent<game::Rotation>()->SetEnabled(false);
        spin->transform().SetLocalEulerAngles({0, coinDegrees, 0});
        turn->transform().SetLocalEulerAngles({0, bombDegrees, 0});
    }

    // Every slot of the fixture's row to another place along the track.
    void MoveRow(float z) {
        for (const char* name : kSlots) {
            engine::Transform& t = Slot(name).transform();
            t.SetPosition({t.Position().x, t.Position().y, z});
        }
    }

    // The screen rectangle of everything drawn in a slot, from the corners of each renderer's
    // unit shape, a few pixels wider.
    PixelRect Bounds(const std::string& slot) {
        std::vector<engine::MeshRenderer*> parts;
        Renderers(Slot(slot).transform(), parts);
        const engine::Camera* camera = engine::Camera::Main();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (engine::MeshRenderer* m : parts) {
            const float halfHeight = m->primitive == "cylinder" ? 1.0f : 0.5f;
            for (int c = 0; c < 8; ++c) {
                const Vec3 local{c & 1 ? 0.5f : -0.5f, c & 2 ? halfHeight : -halfHeight,
                                 c & 4 ? 0.5f : -0.5f};
                const Vec3 s = camera->WorldToScreenPoint(m->transform().TransformPoint(local));
                const float px = s.x * kWidth / 1080.0f, py = kHeight - s.y * kHeight / 1920.0f;
                x0 = std::min(x0, px);
                x1 = std::max(x1, px);
                y0 = std::min(y0, py);
                y1 = std::max(y1, py);
            }
        }
        const int pad = 3;
        return {int(x0) - pad, int(y0) - pad, int(x1) + 1 + pad, int(y1) + 1 + pad};
    }

    Image Draw() {
        w.Tick();
        return renderer->ReadPixels();
    }

    // The frame, and the same frame without any of the slots' objects.
    std::pair<Image, Image> Shoot() {
        Image frame = Draw();
        for (const char* name : kSlots)
            Slot(name).SetActive(false);
        Image background = Draw();
        for (const char* name : kSlots)
            Slot(name).SetActive(true);
        return {std::move(frame), std::move(background)};
    }

private:
    static constexpr const char* kSlots[] = {"PlainSlot", "GoldenSlot", "CoinSlot", "BombSlot",
                                             "SpareSlot"};
    std::map<std::string, GameObject*> _slots;
};

// A picture of the row of kinds as one vision sees it, for the accessibility notes.
void KeepShot(const Image& frame, PixelRect crop, const std::string& name) {
    const char* dir = std::getenv("NAILRUSH_LOOKS_SHOTS");
    if (!dir)
        return;
    Image out;
    out.width = crop.x1 - crop.x0;
    out.height = crop.y1 - crop.y0;
    for (int y = crop.y0; y < crop.y1; ++y)
        for (int x = crop.x0; x < crop.x1; ++x) {
            const glm::u8vec4 p = frame.At(x, y);
            out.rgba.insert(out.rgba.end(), {p.r, p.g, p.b, p.a});
        }
    std::string error;
    EXPECT_TRUE(engine::render::WritePng(out, std::string(dir) + "/" + name + ".png", error))
        << error;
}

PixelRect Union(const std::vector<PixelRect>& rects, int margin) {
    PixelRect u{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
    for (const PixelRect& r : rects) {
        u.x0 = std::min(u.x0, r.x0 - margin);
        u.y0 = std::min(u.y0, r.y0 - margin);
        u.x1 = std::max(u.x1, r.x1 + margin);
        u.y1 = std::max(u.y1, r.y1 + margin);
    }
    u.x0 = std::max(u.x0, 0);
    u.y0 = std::max(u.y0, 0);
    u.x1 = std::min(u.x1, kWidth);
    u.y1 = std::min(u.y1, kHeight);
    return u;
}

// A colour of the same relative luminance with a violet cast: linear RGB scaled by weights
// whose luminance-weighted sum is 1 (0.2126 * 1.8 + 0.7152 * 0.7 + 0.0722 * 1.617 = 1).
engine::Rgba OtherHue(engine::Rgba c) {
    auto linear = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    auto encode = [](float v) {
        v = std::clamp(v, 0.0f, 1.0f);
        return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
    };
    const float y = 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
    return engine::Rgba(encode(y * 1.8f), encode(y * 0.7f), encode(y * 1.617f), c.a);
}

// The coin spins and the bomb lies at a random turn: each kind must read in every pose a
// player meets, the coin face-on, aslant and nearly edge-on.
struct PoseCase {
    const char* name;
    float coinDegrees, bombDegrees;
};
const PoseCase kPoses[] = {{"face-on", 0, 0}, {"aslant", 50, 90}, {"edge-on", 80, 200}};

// Where the row of kinds stands on the track: where the hammer meets them, and farther off as
// they come, when the player first tells what is coming. Each kind covers at least `smallest`
// pixels there in every simulation, so its marks are more than a speck.
struct RowCase {
    const char* name;
    float z;
    int smallest;
};
const RowCase kRows[] = {{"at the hammer", 3.0f, 250}, {"coming", 7.0f, 100}};

// The blocks of the track come in two woods.
struct FloorCase {
    const char* name;
    engine::Rgba colour;
};
const FloorCase kFloors[] = {{"dark wood", {0.58f, 0.38f, 0.21f, 1}},
                             {"light wood", {0.66f, 0.45f, 0.26f, 1}}};

// The smallest outline and marks differences of each pair under each vision, over every floor
// and pose: the table the accessibility notes show.
using Smallest = std::map<std::pair<std::string, Vision>, std::pair<float, float>>;
// The smallest share of its normal-vision pixels each kind keeps under each vision.
using Kept = std::map<std::pair<std::string, Vision>, float>;

void PrintTable(const Smallest& smallest, const Kept& kept) {
    std::cout << "| pair |";
    for (Vision vision : looks_test::kVisions)
        std::cout << " " << looks_test::Name(vision) << " |";
    std::cout << "\n";
    for (size_t a = 0; a < std::size(kKinds); ++a)
        for (size_t b = a + 1; b < std::size(kKinds); ++b) {
            const std::string pair = std::string(kKinds[a].name) + " / " + kKinds[b].name;
            std::cout << "| " << pair << " |";
            for (Vision vision : looks_test::kVisions) {
                const auto [shape, marks] = smallest.at({pair, vision});
                char cell[32];
                std::snprintf(cell, sizeof cell, " %.1f / %.1f |", shape, marks);
                std::cout << cell;
            }
            std::cout << "\n";
        }
    for (const Kind& kind : kKinds) {
        std::cout << "| " << kind.name << " keeps |";
        for (Vision vision : looks_test::kVisions)
            std::cout << " " << std::lround(100 * kept.at({kind.name, vision})) << " % |";
        std::cout << "\n";
    }
}

TEST_F(KindsApart, EveryPairDiffersInShapeUnderEveryVision) {
    Smallest smallest;
    Kept kept;
    for (const RowCase& row : kRows)
        for (const FloorCase& floor : kFloors) {
            MoveRow(row.z);
            w.scene().Find("Floor")->GetComponent<engine::MeshRenderer>()->material.SetColor(
                floor.colour);
            for (const PoseCase& pose : kPoses) {
                Pose(pose.coinDegrees, pose.bombDegrees);
                const std::string where =
                    std::string(row.name) + ", " + floor.name + ", " + pose.name;
                std::vector<PixelRect> bounds;
                for (const Kind& kind : kKinds)
                    bounds.push_back(Bounds(kind.slot));
                const auto [frame, background] = Shoot();
                std::array<int, std::size(kKinds)> seenNormally{};
                for (Vision vision : looks_test::kVisions) {
                    const Image seen = looks_test::Simulate(frame, vision);
                    const Image behind = looks_test::Simulate(background, vision);
                    if (&row == kRows && &floor == kFloors && &pose == kPoses)
                        KeepShot(seen, Union(bounds, 12), "kinds-" + looks_test::Name(vision));
                    std::vector<Silhouette> looks;
                    for (size_t k = 0; k < std::size(kKinds); ++k) {
                        looks.push_back(looks_test::Measure(seen, behind, bounds[k]));
                        const std::string what =
                            std::string(kKinds[k].name) + " (" + where + ", " + Name(vision) + ")";
                        EXPECT_GE(looks.back().area, row.smallest) << what;
                        // Normal vision comes first.
                        if (vision == Vision::Normal)
                            seenNormally[k] = looks.back().area;
                        const float share =
                            static_cast<float>(looks.back().area) / std::max(seenNormally[k], 1);
                        auto [least, fresh] = kept.try_emplace({kKinds[k].name, vision}, share);
                        least->second = std::min(least->second, share);
                        EXPECT_GE(share, kKept)
                            << what << " melts into the floor: " << Describe(looks.back());
                    }
                    for (size_t a = 0; a < looks.size(); ++a)
                        for (size_t b = a + 1; b < looks.size(); ++b) {
                            const std::string pair =
                                std::string(kKinds[a].name) + " / " + kKinds[b].name;
                            const float shape = ShapeDistance(looks[a], looks[b]);
                            const float marks = looks_test::PatternDistance(looks[a], looks[b]);
                            auto [it, fresh] = smallest.try_emplace({pair, vision}, shape, marks);
                            it->second.first = std::min(it->second.first, shape);
                            it->second.second = std::min(it->second.second, marks);
                            EXPECT_GE(std::max(shape, marks), 1.0f)
                                << pair << " look alike (" << where << ", " << Name(vision)
                                << ")\n  " << Describe(looks[a]) << "\n  " << Describe(looks[b]);
                        }
                }
            }
        }
    PrintTable(smallest, kept);
}

// The measure itself: the same kind in another place of the screen reads as the same, and so
// does a nail whose every part is repainted in another hue of the same lightness. Hue alone never
// counts as told apart, so two kinds that came to differ only by it would fail the test above.
TEST_F(KindsApart, AnotherHueOfTheSameLightnessReadsAsTheSame) {
    const auto [frame, background] = Shoot();
    const PixelRect plain = Bounds("PlainSlot"), spare = Bounds("SpareSlot");
    std::vector<engine::MeshRenderer*> parts;
    Renderers(Slot("SpareSlot").transform(), parts);
    ASSERT_FALSE(parts.empty());
    for (engine::MeshRenderer* m : parts)
        m->material.SetColor(OtherHue(m->material.color()));
    const auto [repainted, unused] = Shoot();
    for (Vision vision : looks_test::kVisions) {
        const Image behind = looks_test::Simulate(background, vision);
        const Image seen = looks_test::Simulate(frame, vision);
        const Silhouette a = looks_test::Measure(seen, behind, plain);
        const Silhouette b = looks_test::Measure(seen, behind, spare);
        const Silhouette c =
            looks_test::Measure(looks_test::Simulate(repainted, vision), behind, spare);
        ASSERT_GT(a.area, kRows[0].smallest);
        EXPECT_LT(looks_test::Difference(a, b), 1.0f)
            << looks_test::Name(vision) << "\n  " << looks_test::Describe(a) << "\n  "
            << looks_test::Describe(b);
        EXPECT_LT(looks_test::Difference(a, c), 1.0f)
            << "repainted, " << looks_test::Name(vision) << "\n  " << looks_test::Describe(a)
            << "\n  " << looks_test::Describe(c);
    }
}

}  // namespace
