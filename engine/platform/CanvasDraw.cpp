#include "engine/platform/CanvasDraw.h"

#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/platform/TextAlignment.h"
#include "engine/platform/TextFit.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

render::RectShape ShapeOf(const std::string& shape) {
    if (shape == "circle")
        return render::RectShape::Circle;
    if (shape == "ring")
        return render::RectShape::Ring;
    return render::RectShape::Rect;
}

// The on-screen angle of the element's x axis, whatever the Euler convention says about signs.
float ScreenAngleDeg(const Transform& t) {
    Vec3 x = t.Rotation() * Vec3::Right();
    return std::atan2(x.y, x.x) * Mathf::Rad2Deg;
}

void DrawImage(const Image& image, const RectTransform& rt, render::Renderer& renderer) {
    Rect r = rt.ScreenRect();
    float angle = ScreenAngleDeg(rt);
    // The element turns about its pivot; the renderer turns a rectangle about its centre.
    Vec2 pivot{rt.Position().x, rt.Position().y};
    Vec2 offset = r.Center() - pivot;
    float rad = angle * Mathf::Deg2Rad;
    Vec2 turned{offset.x * std::cos(rad) - offset.y * std::sin(rad),
                offset.x * std::sin(rad) + offset.y * std::cos(rad)};
    Vec2 center = pivot + turned;

    float amount = 1;
    render::FillMethod method = render::FillMethod::Horizontal;
    if (image.fillMethod == "horizontal") {
        amount = image.fillAmount;
    } else if (image.fillMethod == "vertical") {
        amount = image.fillAmount;
        method = render::FillMethod::Vertical;
    } else if (image.fillMethod == "radial") {
        amount = image.fillAmount;
        method = render::FillMethod::Radial360;
    }
    renderer.DrawRect({center.x, center.y}, {r.width, r.height}, angle, image.color.Glm(),
                      ShapeOf(image.shape), amount, method);
}

void DrawText(const Text& text, const RectTransform& rt, render::Renderer& renderer) {
    if (text.text.empty())
        return;
    Rect r = rt.ScreenRect();
    render::TextAlign align = AlignOf(text.alignment);
    float x = r.Center().x;
    if (align == render::TextAlign::Left)
        x = r.x;
    else if (align == render::TextAlign::Right)
        x = r.x + r.width;
    const float scale = std::abs(rt.LossyScale().y);
    const render::FontFace face = text.bold ? render::FontFace::Bold : render::FontFace::Regular;
    // Longer words (another language, larger text) shrink to their rectangle's width rather
    // than run out of it.
    const float size = FittedTextSize(text.text, text.fontSize * scale, r.width, [&](float s) {
        return renderer.MeasureText(text.text, s, face).x;
    });
    const glm::vec2 at{x, r.Center().y};
    const float width = text.outlineWidth * scale;
    if (width > 0 && text.outlineColor.a > 0) {
        // Eight copies around the letters make the ring; a few draws for a handful of texts.
        glm::vec4 ring = text.outlineColor.Glm();
        ring.a *= text.color.a * text.color.a;  // eight copies overlap: fade them faster
        constexpr float kDiagonal = 0.7071f;
        const glm::vec2 offsets[] = {{1, 0},
                                     {-1, 0},
                                     {0, 1},
                                     {0, -1},
                                     {kDiagonal, kDiagonal},
                                     {-kDiagonal, kDiagonal},
                                     {kDiagonal, -kDiagonal},
                                     {-kDiagonal, -kDiagonal}};
        for (const glm::vec2& o : offsets)
            renderer.DrawText2D(text.text, at + o * width, size, ring, align, face);
    }
    renderer.DrawText2D(text.text, at, size, text.color.Glm(), align, face);
}

}  // namespace

void DrawCanvases(const Scene& scene, render::Renderer& renderer, CanvasWalk& walk) {
    GraphicsInDrawOrder(scene, walk);
    for (const Graphic* g : walk.graphics) {
        if (!g->transform().IsRect())
            continue;  // only rect transforms have a place on the canvas
        const auto& rt = static_cast<const RectTransform&>(g->transform());
        if (const Image* image = g->AsImage())
            DrawImage(*image, rt, renderer);
        else if (const Text* text = g->AsText())
            DrawText(*text, rt, renderer);
    }
}

}  // namespace engine
