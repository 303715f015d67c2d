#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <glm/gtc/matrix_transform.hpp>

#include "GlFixture.h"
#include "engine/render/CameraMath.h"
#include "engine/render/InstanceBatch.h"

namespace engine::render {
namespace {

using testing::CountLogical;
using testing::Near;
using testing::SampleLogical;

const glm::vec4 Sky{0.3f, 0.5f, 0.8f, 1.0f};
const glm::vec4 Red{0.9f, 0.2f, 0.2f, 1.0f};
const glm::vec4 Green{0.2f, 0.9f, 0.2f, 1.0f};
const glm::vec4 Magenta{1.0f, 0.0f, 1.0f, 1.0f};
const glm::vec4 Cyan{0.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 Yellow{1.0f, 1.0f, 0.0f, 1.0f};
const glm::vec4 Orange{1.0f, 0.5f, 0.0f, 1.0f};

float Luminance(glm::u8vec4 p) {
    return 0.3f * p.r + 0.59f * p.g + 0.11f * p.b;
}

glm::mat4 At(glm::vec3 position, float scale = 1.0f) {
    return glm::scale(glm::translate(glm::mat4(1.0f), position), glm::vec3(scale));
}

// A small scene with everything placed where the checks below can find it through the camera
// maths: lit shapes, an emissive box, an occluder drawn before what it hides, 3D text, 2D text
// and a half-filled bar.
class DemoFrame : public testing::GlTest {
protected:
    const glm::vec3 _cameraPos{0.0f, 3.0f, -8.0f};
    const glm::quat _cameraRot = glm::angleAxis(glm::radians(15.0f), glm::vec3(1, 0, 0));
    static constexpr float Fov = 60.0f;
    const glm::vec3 _textAnchor{0.0f, 4.5f, 2.0f};
    const glm::vec2 _label{540.0f, 320.0f};
    const glm::vec2 _barCentre{540.0f, 150.0f};
    const glm::vec2 _barSize{600.0f, 80.0f};

    glm::vec2 Screen(glm::vec3 world) const {
        return glm::vec2(WorldToScreen(world, _cameraPos, _cameraRot, Fov, 0.1f, 100.0f));
    }

    Image Render() {
        Begin(Sky);
        Draw().SetCamera(ViewMatrix(_cameraPos, _cameraRot),
                         Projection(Fov, LogicalWidth / LogicalHeight, 0.1f, 100.0f));
        Draw().DrawPrimitive(Primitive::Box, At({-1.5f, 0.5f, 0.0f}), Red);
        Draw().DrawPrimitive(Primitive::Sphere, At({0.0f, 0.5f, 0.0f}), Green);
        Draw().DrawPrimitive(Primitive::Box, At({1.5f, 0.5f, 0.0f}), glm::vec4(0, 0, 0, 1),
                             glm::vec4(1.0f));
        Draw().DrawPrimitive(Primitive::Cylinder, At({-1.5f, 2.5f, 3.0f}, 0.6f), Magenta,
                             glm::vec4(1.0f, 0.0f, 1.0f, 0.0f));
        Draw().DrawPrimitive(Primitive::Box, At({-1.5f, 2.5f, 8.0f}, 3.0f), Cyan,
                             glm::vec4(0, 1, 1, 0));
        Draw().DrawText3D("HELLO", At(_textAnchor), Yellow, 1.0f);
        Draw().DrawRect(_barCentre, _barSize, 0.0f, {0.1f, 0.1f, 0.1f, 1.0f});
        Draw().DrawRect(_barCentre, _barSize, 0.0f, Green, RectShape::Rect, 0.5f);
        Draw().DrawText2D("Score 120", _label, 64.0f, Orange, TextAlign::Center, FontFace::Bold);
        Draw().EndFrame();
        return Draw().ReadPixels();
    }
};

TEST_F(DemoFrame, ShowsEachObjectWhereTheCameraMathsPutsIt) {
    const Image image = Render();
    ASSERT_EQ(image.width, Width);
    EXPECT_TRUE(Near(SampleLogical(image, {60, 1860}), Sky)) << "background";
    EXPECT_TRUE(Near(SampleLogical(image, {1020, 700}), Sky)) << "background";

    const glm::u8vec4 boxFront = SampleLogical(image, Screen({-1.5f, 0.5f, -0.5f}));
    EXPECT_GT(boxFront.r, 100);
    EXPECT_GT(boxFront.r, 2.5f * boxFront.g);
    const glm::u8vec4 sphere = SampleLogical(image, Screen({0.0f, 0.5f, -0.5f}));
    EXPECT_GT(sphere.g, 100);
    EXPECT_GT(sphere.g, 2.5f * sphere.r);
    EXPECT_TRUE(Near(SampleLogical(image, Screen({1.5f, 0.5f, -0.5f})), glm::vec4(1.0f)))
        << "emission alone lights a black box fully";
    EXPECT_TRUE(Near(SampleLogical(image, Screen({-1.5f, 2.5f, 2.7f})), Magenta))
        << "the near cylinder hides the far box drawn after it";
    EXPECT_TRUE(Near(SampleLogical(image, Screen({-0.4f, 1.5f, 6.5f})), Cyan));
}

// The light comes from above, a little from the left and from the camera's side: the top of the
// red box is brightest, its front less so, and its right side gets only the ambient light.
TEST_F(DemoFrame, LightsFacesByTheirTurnTowardTheLight) {
    const Image image = Render();
    const float top = Luminance(SampleLogical(image, Screen({-1.5f, 1.0f, 0.0f})));
    const float front = Luminance(SampleLogical(image, Screen({-1.5f, 0.5f, -0.5f})));
    const float side = Luminance(SampleLogical(image, Screen({-1.0f, 0.5f, 0.0f})));
    EXPECT_GT(top, front + 20);
    EXPECT_GT(front, side + 20);
    EXPECT_GT(side, 10) << "ambient keeps the shaded side visible";
}

TEST_F(DemoFrame, DrawsTextCentredOnItsAnchor) {
    const Image image = Render();
    const auto isYellow = [](glm::u8vec4 p) { return Near(p, Yellow, 0.1f); };
    const glm::vec2 anchor = Screen(_textAnchor);
    EXPECT_GT(CountLogical(image, anchor - glm::vec2(200, 60), anchor + glm::vec2(0, 60), isYellow),
              100);
    EXPECT_GT(CountLogical(image, anchor - glm::vec2(0, 60), anchor + glm::vec2(200, 60), isYellow),
              100);

    const auto isOrange = [](glm::u8vec4 p) { return Near(p, Orange, 0.1f); };
    const glm::vec2 half = Draw().MeasureText("Score 120", 64.0f, FontFace::Bold) * 0.5f;
    EXPECT_GT(CountLogical(image, _label - half, _label + half, isOrange), 300);
    const glm::vec2 margin(12.0f);
    EXPECT_EQ(CountLogical(image, _label - half - glm::vec2(200, 0) - margin,
                           {_label.x - half.x - margin.x, _label.y + half.y + margin.y}, isOrange),
              0);
    EXPECT_EQ(CountLogical(image, {_label.x + half.x + margin.x, _label.y - half.y - margin.y},
                           _label + half + glm::vec2(200, 0) + margin, isOrange),
              0);
}

TEST_F(DemoFrame, HalfFilledBarCoversItsLeftHalf) {
    const Image image = Render();
    const float left = _barCentre.x - _barSize.x / 2;
    const auto isGreen = [](glm::u8vec4 p) { return Near(p, Green); };
    const int filled =
        CountLogical(image, {left, _barCentre.y}, {left + _barSize.x, _barCentre.y + 2}, isGreen);
    EXPECT_NEAR(filled / (_barSize.x / 2), 0.5f, 0.02f);
    EXPECT_TRUE(isGreen(SampleLogical(image, {left + _barSize.x * 0.25f, _barCentre.y})));
    EXPECT_TRUE(Near(SampleLogical(image, {left + _barSize.x * 0.75f, _barCentre.y}),
                     {0.1f, 0.1f, 0.1f, 1.0f}));
}

// Lit shapes: one draw call per kind of shape (box, sphere, cylinder here); 3D text and the
// screen pass: one each, however many objects.
TEST_F(DemoFrame, NeedsOneDrawCallPerShapeKindAndPass) {
    Render();
    EXPECT_EQ(Draw().DrawCallsLastFrame(), 3 + 2);
}

TEST_F(DemoFrame, SavesAViewablePng) {
    Render();
    const std::string path = ::testing::TempDir() + "render_demo.png";
    std::string error;
    ASSERT_TRUE(Draw().SavePng(path, error)) << error;
    std::ifstream file(path, std::ios::binary);
    char magic[8] = {};
    file.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

// A text laid out just before is reused only when it is the same text at the same size, face
// and alignment: drawn right after any other, a text looks as it does drawn alone.
class TextReuse : public testing::GlTest {
protected:
    const glm::vec2 _at{540.0f, 900.0f};
    // The frame with the text at _at, after an earlier one far above it (or none).
    Image Frame(const char* earlier, float size, FontFace face, TextAlign align) {
        Begin(Sky);
        if (earlier)
            Draw().DrawText2D(earlier, {540.0f, 1700.0f}, size, Orange, align, face);
        Draw().DrawText2D("Wave", _at, 64.0f, Orange, TextAlign::Center, FontFace::Regular);
        Draw().EndFrame();
        return Draw().ReadPixels();
    }
};

TEST_F(TextReuse, ATextDrawnAfterAnotherLooksAsDrawnAlone) {
    const Image alone = Frame(nullptr, 64.0f, FontFace::Regular, TextAlign::Center);
    const struct {
        const char* earlier;
        float size;
        FontFace face;
        TextAlign align;
    } cases[] = {
        {"Wave", 64.0f, FontFace::Regular, TextAlign::Center},  // the same: reused
        {"Wavy", 64.0f, FontFace::Regular, TextAlign::Center},
        {"Wave", 32.0f, FontFace::Regular, TextAlign::Center},
        {"Wave", 64.0f, FontFace::Bold, TextAlign::Center},
        {"Wave", 64.0f, FontFace::Regular, TextAlign::Left},
        {"Wave and more", 64.0f, FontFace::Regular, TextAlign::Center},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.earlier);
        const Image after = Frame(c.earlier, c.size, c.face, c.align);
        int differing = 0;
        for (float y = 600.0f; y < 1200.0f; y += 2.0f)
            for (float x = 0.0f; x < 1080.0f; x += 2.0f)
                differing += SampleLogical(after, {x, y}) != SampleLogical(alone, {x, y});
        EXPECT_EQ(differing, 0);
    }
}

class Batching : public testing::GlTest {};

// Objects go a few hundred to a draw call, so hundreds of them stay a few calls; each object
// keeps its own matrix and colours however the batch splits, orders and draws them: opaque ones
// sorted by their facing (every third one mirrored), see-through ones in the order they came,
// in runs of one primitive when two alternate.
TEST_F(Batching, HundredsOfObjectsStayAFewDrawCallsEachInItsOwnPlaceAndColour) {
    GLint vectors = 0;
    glGetIntegerv(GL_MAX_VERTEX_UNIFORM_VECTORS, &vectors);
    const int perDraw = InstanceBatch::ObjectsPerDraw(vectors);
    ASSERT_GE(perDraw, 32);
    constexpr int Count = 300;
    const int fewest = (Count + perDraw - 1) / perDraw;
    const struct {
        const char* name;
        Primitive primitive, other;  // the even objects' and the odd ones'
        float alpha;
        bool mirrorSome;
        int maxDrawCalls;
    } cases[] = {
        {"boxes", Primitive::Box, Primitive::Box, 1.0f, false, fewest},
        {"spheres, some mirrored", Primitive::Sphere, Primitive::Sphere, 1.0f, true, 2 * fewest},
        {"cylinders", Primitive::Cylinder, Primitive::Cylinder, 1.0f, false, fewest},
        {"see-through boxes", Primitive::Box, Primitive::Box, 0.5f, true, fewest},
        {"see-through boxes and quads", Primitive::Box, Primitive::Quad, 0.5f, false, Count},
    };
    const glm::vec3 eye{0, 0, -30};
    const auto place = [](int i) {
        return glm::vec3((i % 20 - 9.5f) * 0.9f, (i / 20 - 7) * 0.9f, 0);
    };
    // Three digits base 7: a colour of its own for every object.
    const auto glow = [](int i) {
        return glm::vec4((i % 7) / 6.0f, (i / 7 % 7) / 6.0f, (i / 49) / 6.0f, 0.0f);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Begin(Sky);
        Draw().SetCamera(ViewMatrix(eye, glm::quat(1, 0, 0, 0)),
                         Projection(60.0f, LogicalWidth / LogicalHeight, 0.1f, 100.0f));
        for (int i = 0; i < Count; ++i) {
            glm::mat4 model = At(place(i), 0.5f);
            if (c.mirrorSome && i % 3 == 0)
                model = glm::scale(model, glm::vec3(-1, 1, 1));
            // Black lit by nothing but its emission: the pixel is the emission itself.
            Draw().DrawPrimitive(i % 2 ? c.other : c.primitive, model, glm::vec4(0, 0, 0, c.alpha),
                                 glow(i));
        }
        Draw().EndFrame();
        EXPECT_LE(Draw().DrawCallsLastFrame(), c.maxDrawCalls);
        const Image image = Draw().ReadPixels();
        int wrong = 0;
        for (int i = 0; i < Count; ++i) {
            const glm::vec3 at =
                WorldToScreen(place(i), eye, glm::quat(1, 0, 0, 0), 60.0f, 0.1f, 100.0f);
            const glm::vec4 expected = glm::mix(Sky, glow(i), c.alpha) + glm::vec4(0, 0, 0, 1);
            if (!Near(SampleLogical(image, glm::vec2(at)), glm::min(expected, glm::vec4(1.0f))) &&
                ++wrong <= 3)
                ADD_FAILURE() << "object " << i << " shows the wrong colour";
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Rounds drawn small get coarser meshes, and objects out of view none: a sphere, and a cylinder
// seen along its axis, cover the disc the true shape projects to at every size (within what the
// full mesh misses, and half a pixel all round), and an object whose centre is out of view
// still shows its part in it.
TEST_F(Batching, SmallRoundsKeepTheirOutlineAndObjectsHalfInViewStillShow) {
    const glm::vec4 glow{0.0f, 1.0f, 0.0f, 0.0f};
    // Drawable pixels a unit spans at distance 1 (the drawable is the logical screen's shape).
    const float focal = 0.5f * Height / std::tan(glm::radians(30.0f));
    const auto frame = [&](Primitive primitive, const glm::mat4& model) {
        Begin(Sky);
        Draw().SetCamera(ViewMatrix({0, 0, 0}, glm::quat(1, 0, 0, 0)),
                         Projection(60.0f, LogicalWidth / LogicalHeight, 0.1f, 1000.0f));
        Draw().DrawPrimitive(primitive, model, glm::vec4(0, 0, 0, 1), glow);
        Draw().EndFrame();
        return Draw().ReadPixels();
    };
    const auto covered = [](const Image& image) {
        int count = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                count += image.At(x, y).g > 128 && image.At(x, y).b < 100;
        return count;
    };
    for (Primitive primitive : {Primitive::Sphere, Primitive::Cylinder}) {
        for (float radius : {2.5f, 4.0f, 7.0f, 12.0f, 20.0f, 40.0f, 120.0f}) {
            SCOPED_TRACE(::testing::Message()
                         << "primitive " << int(primitive) << ", " << radius << " px");
            // Unit scale: the sphere's radius 0.5, the cylinder's near cap 1 in front of its
            // centre, its axis turned toward the eye.
            float distance = 0;
            glm::mat4 turn(1.0f);
            if (primitive == Primitive::Sphere) {
                distance = std::sqrt(std::pow(focal * 0.5f / radius, 2.0f) + 0.25f);
            } else {
                distance = focal * 0.5f / radius + 1.0f;
                turn = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0));
            }
            const Image image = frame(primitive, At({0, 0, distance}) * turn);
            // The full mesh's 24 sides already fall short of the disc by a little.
            const float pi = 3.14159265f, disc = pi * radius * radius;
            const float fullMesh = 12.0f * radius * radius * std::sin(2.0f * pi / 24.0f);
            EXPECT_NEAR(covered(image), disc, disc - fullMesh + pi * radius + 2.0f);
        }
    }
    // A box far wider than it shows, its centre past the left edge: its right end is in view.
    const Image image =
        frame(Primitive::Box, glm::scale(At({-8.0f, 0, 10}), glm::vec3(12.0f, 1.0f, 1.0f)));
    EXPECT_GT(covered(image), 0);
    EXPECT_EQ(image.At(0, Height / 2).g, 255);
}

// A see-through object blends over what is behind it, whatever the order of the calls: one
// drawn before the opaque box behind it must not hide the box (it used to show the sky).
TEST_F(Batching, SeeThroughObjectsBlendOverOpaqueOnesDrawnAfterThem) {
    const glm::vec4 seeThrough{1.0f, 1.0f, 1.0f, 0.5f};
    for (bool seeThroughFirst : {true, false}) {
        Begin(Sky);
        Draw().SetCamera(ViewMatrix({0, 0, -10}, glm::quat(1, 0, 0, 0)),
                         Projection(60.0f, LogicalWidth / LogicalHeight, 0.1f, 100.0f));
        if (seeThroughFirst)
            Draw().DrawPrimitive(Primitive::Quad, At({0, 0, -2}, 4.0f), seeThrough,
                                 glm::vec4(1.0f));
        Draw().DrawPrimitive(Primitive::Box, At({0, 0, 2}, 4.0f), glm::vec4(0, 0, 0, 1),
                             glm::vec4(1.0f, 0.0f, 0.0f, 0.0f));
        if (!seeThroughFirst)
            Draw().DrawPrimitive(Primitive::Quad, At({0, 0, -2}, 4.0f), seeThrough,
                                 glm::vec4(1.0f));
        Draw().EndFrame();
        const glm::vec3 centre =
            WorldToScreen({0, 0, -2}, {0, 0, -10}, glm::quat(1, 0, 0, 0), 60.0f, 0.1f, 100.0f);
        // Half white over the red box: pink, not the sky's blue mixed with white.
        EXPECT_TRUE(Near(SampleLogical(Draw().ReadPixels(), glm::vec2(centre)),
                         {1.0f, 0.5f, 0.5f, 1.0f}, 0.08f))
            << (seeThroughFirst ? "see-through drawn first" : "see-through drawn last");
    }
}

// Faces turned away from the camera are left out: each solid shape still shows whichever way it
// is seen, mirrored by its model matrix or flattened to a sheet, and its near side hides a
// smaller shape inside it (which would show if the wrong side were left out).
TEST_F(Batching, SolidShapesShowFromEverySideMirroredOrFlattened) {
    const glm::quat down = glm::angleAxis(glm::radians(15.0f), glm::vec3(1, 0, 0));
    const glm::quat back = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)) * down;
    const struct {
        const char* name;
        glm::vec3 cameraPos;
        glm::quat cameraRot;
        glm::vec3 scale;
    } views[] = {
        {"from the front", {0, 3, -8}, down, {2, 2, 2}},
        {"from behind", {0, 3, 8}, back, {2, 2, 2}},
        {"mirrored", {0, 3, -8}, down, {-2, 2, 2}},
        {"mirrored twice", {0, 3, 8}, back, {-2, -2, 2}},
        {"flattened, from above", {0, 3, -8}, down, {2, 0, 2}},
    };
    for (Primitive primitive : {Primitive::Box, Primitive::Cylinder, Primitive::Sphere}) {
        for (const auto& v : views) {
            SCOPED_TRACE(::testing::Message() << "primitive " << int(primitive) << ", " << v.name);
            Begin(Sky);
            Draw().SetCamera(ViewMatrix(v.cameraPos, v.cameraRot),
                             Projection(60.0f, LogicalWidth / LogicalHeight, 0.1f, 100.0f));
            Draw().DrawPrimitive(primitive, glm::scale(glm::mat4(1.0f), v.scale), Red);
            if (v.scale.y != 0.0f)
                Draw().DrawPrimitive(primitive, glm::scale(glm::mat4(1.0f), v.scale * 0.5f), Green);
            Draw().EndFrame();
            const glm::vec3 centre =
                WorldToScreen({0, 0, 0}, v.cameraPos, v.cameraRot, 60.0f, 0.1f, 100.0f);
            const glm::u8vec4 seen = SampleLogical(Draw().ReadPixels(), glm::vec2(centre));
            EXPECT_GT(seen.r, 2 * seen.b) << "the sky shows through";
            EXPECT_GT(seen.r, 2 * seen.g) << "the inside shows through";
        }
    }
}

// Nothing of an invisible colour is drawn (a full-screen input catcher is such a rectangle),
// and the lit pass before leaves blending on for what is drawn after it.
TEST_F(Batching, InvisibleRectsAndTextsCostNoDrawAndTranslucentOnesStillBlend) {
    const glm::vec4 clear{1.0f, 1.0f, 1.0f, 0.0f};
    Begin(Sky);
    Draw().DrawRect({540, 960}, {1080, 1920}, 0.0f, clear);
    Draw().DrawText2D("HIDDEN", {540, 960}, 200.0f, clear, TextAlign::Center);
    Draw().DrawText3D("HIDDEN", At({0, 0, 0}), clear, 1.0f);
    Draw().EndFrame();
    EXPECT_EQ(Draw().DrawCallsLastFrame(), 0);
    EXPECT_TRUE(Near(SampleLogical(Draw().ReadPixels(), {540, 960}), Sky));

    Begin(Sky);
    Draw().SetCamera(ViewMatrix({0, 0, -10}, glm::quat(1, 0, 0, 0)),
                     Projection(60.0f, LogicalWidth / LogicalHeight, 0.1f, 100.0f));
    Draw().DrawPrimitive(Primitive::Box, At({0, 0, 0}, 2.0f), glm::vec4(0, 0, 0, 1),
                         glm::vec4(1.0f, 0.0f, 0.0f, 0.0f));
    Draw().DrawRect({540, 960}, {1080, 1920}, 0.0f, {1.0f, 1.0f, 1.0f, 0.5f});
    Draw().EndFrame();
    const Image image = Draw().ReadPixels();
    EXPECT_TRUE(Near(SampleLogical(image, {540, 960}), {1.0f, 0.5f, 0.5f, 1.0f}, 0.08f))
        << "half white over the red box";
    EXPECT_TRUE(Near(SampleLogical(image, {60, 1860}), (Sky + glm::vec4(1.0f)) * 0.5f, 0.08f))
        << "half white over the sky";
}

class ScreenShapes : public testing::GlTest {};

struct ShapeCase {
    const char* name;
    RectShape shape;
    FillMethod fill;
    float amount;
    float rotationDeg;
    std::vector<glm::vec2> filled;  // points in the rectangle's own -1..1 frame, before rotation
    std::vector<glm::vec2> empty;
};

TEST_F(ScreenShapes, ShapesAndFillsCoverTheirPart) {
    const ShapeCase cases[] = {
        {"full rect",
         RectShape::Rect,
         FillMethod::Horizontal,
         1.0f,
         0.0f,
         {{-0.95f, -0.95f}, {0.95f, 0.95f}},
         {{1.1f, 0.0f}}},
        {"vertical fills bottom up",
         RectShape::Rect,
         FillMethod::Vertical,
         0.25f,
         0.0f,
         {{0.0f, -0.8f}},
         {{0.0f, 0.0f}, {0.0f, 0.8f}}},
        {"radial from the top clockwise",
         RectShape::Rect,
         FillMethod::Radial360,
         0.25f,
         0.0f,
         {{0.5f, 0.5f}},
         {{-0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}}},
        {"radial three quarters",
         RectShape::Rect,
         FillMethod::Radial360,
         0.75f,
         0.0f,
         {{0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}},
         {{-0.5f, 0.5f}}},
        {"circle leaves the corners",
         RectShape::Circle,
         FillMethod::Horizontal,
         1.0f,
         0.0f,
         {{0.0f, 0.0f}, {0.6f, 0.6f}},
         {{0.85f, 0.85f}}},
        {"ring leaves the middle",
         RectShape::Ring,
         FillMethod::Horizontal,
         1.0f,
         0.0f,
         {{0.9f, 0.0f}, {0.0f, -0.9f}},
         {{0.0f, 0.0f}, {0.5f, 0.0f}}},
        {"fill turns with the rect",
         RectShape::Rect,
         FillMethod::Horizontal,
         0.5f,
         90.0f,
         {{-0.5f, 0.0f}},
         {{0.5f, 0.0f}}},
        {"zero fill draws nothing",
         RectShape::Rect,
         FillMethod::Horizontal,
         0.0f,
         0.0f,
         {},
         {{-0.9f, 0.0f}, {0.0f, 0.0f}}},
    };
    const glm::vec2 centre(540.0f, 960.0f);
    const glm::vec2 half(200.0f, 150.0f);
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Begin(Sky);
        Draw().DrawRect(centre, half * 2.0f, c.rotationDeg, Yellow, c.shape, c.amount, c.fill);
        Draw().EndFrame();
        const Image image = Draw().ReadPixels();
        const float angle = glm::radians(c.rotationDeg);
        const auto toScreen = [&](glm::vec2 local) {
            const glm::vec2 p = local * half;
            return centre + glm::vec2(p.x * std::cos(angle) - p.y * std::sin(angle),
                                      p.x * std::sin(angle) + p.y * std::cos(angle));
        };
        for (glm::vec2 local : c.filled) {
            EXPECT_TRUE(Near(SampleLogical(image, toScreen(local)), Yellow))
                << local.x << "," << local.y;
        }
        for (glm::vec2 local : c.empty) {
            EXPECT_TRUE(Near(SampleLogical(image, toScreen(local)), Sky))
                << local.x << "," << local.y;
        }
    }
}

// Logical y grows upward while image rows run downward: a strip along the logical top edge is
// in the image's first rows.
TEST_F(ScreenShapes, ScreenOriginIsBottomLeftAndImagesStartAtTheTopRow) {
    Begin(Sky);
    Draw().DrawRect({540, 1900}, {1080, 40}, 0.0f, Red);
    Draw().DrawRect({20, 20}, {40, 40}, 0.0f, Green);
    Draw().EndFrame();
    const Image image = Draw().ReadPixels();
    EXPECT_TRUE(Near(image.At(Width / 2, 2), Red));
    EXPECT_TRUE(Near(image.At(5, Height - 5), Green));
    EXPECT_TRUE(Near(image.At(Width / 2, Height / 2), Sky));
}

// A window whose shape differs from the portrait screen shows the screen centred between black
// bars, and nothing drawn spills into them.
TEST(Letterboxing, BarsStayBlackAroundTheLogicalScreen) {
    std::string error;
    auto window = Window::Open(Window::Mode::Offscreen, 800, 450, "wide", error);
    if (!window) {
        GTEST_SKIP() << "no GL ES 3 context: " << error;
    }
    auto renderer = Renderer::Create(error);
    ASSERT_NE(renderer, nullptr) << error;
    const glm::ivec2 size = window->DrawableSize();
    ASSERT_EQ(size, glm::ivec2(800, 450));
    renderer->BeginFrame(size.x, size.y, Sky);
    renderer->DrawRect({540, 960}, {4000, 4000}, 0.0f, Red);  // far larger than the screen
    renderer->EndFrame();
    const Image image = renderer->ReadPixels();
    const Letterbox box = ComputeLetterbox(size);
    EXPECT_TRUE(Near(image.At(box.x - 2, 225), glm::vec4(0, 0, 0, 1)));
    EXPECT_TRUE(Near(image.At(box.x + box.width + 1, 225), glm::vec4(0, 0, 0, 1)));
    EXPECT_TRUE(Near(image.At(box.x + 1, 225), Red));
    EXPECT_TRUE(Near(image.At(box.x + box.width - 2, 225), Red));
    renderer.reset();
}

}  // namespace
}  // namespace engine::render
