#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Screen.h"
#include "engine/render/InstanceBatch.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/VertexBatch.h"

namespace engine::render {
namespace {

// Below this alpha the flat program discards a fragment (ShaderSources.h): a rectangle or text
// of such a colour would cost a pass over its pixels and show nothing. A full-screen input
// catcher is such a rectangle, and on a software renderer every pass over the screen counts.
constexpr float kVisibleAlpha = 0.004f;

// One level down: each texel the mean of the (up to) four beneath it, rounded.
std::vector<uint8_t> HalfSize(const std::vector<uint8_t>& pixels, int width, int height, int& outW,
                              int& outH) {
    outW = std::max(1, width / 2);
    outH = std::max(1, height / 2);
    std::vector<uint8_t> out(static_cast<size_t>(outW) * outH);
    for (int y = 0; y < outH; ++y) {
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < outW; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            const unsigned sum = pixels[size_t(y0) * width + x0] + pixels[size_t(y0) * width + x1] +
                                 pixels[size_t(y1) * width + x0] + pixels[size_t(y1) * width + x1];
            out[size_t(y) * outW + x] = static_cast<uint8_t>((sum + 2) / 4);
        }
    }
    return out;
}

GLuint UploadAtlas(const FontAtlas& font) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Mipmaps keep small text smooth: the atlas is baked large and mostly drawn smaller. They
    // are built here rather than by the driver, whose software renderer spends a tenth of a
    // second on them before the first frame.
    int width = font.Width(), height = font.Height();
    std::vector<uint8_t> level = font.Pixels();
    for (int mip = 0;; ++mip) {
        glTexImage2D(GL_TEXTURE_2D, mip, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     level.data());
        if (width == 1 && height == 1)
            break;
        int w = 0, h = 0;
        level = HalfSize(level, width, height, w, h);
        width = w;
        height = h;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace

std::unique_ptr<Renderer> Renderer::Create(std::string& error, const RendererConfig& config) {
    std::unique_ptr<FontAtlas> font = FontAtlas::Bake(config.fontPaths, error);
    return font ? Create(error, std::move(font)) : nullptr;
}

std::unique_ptr<Renderer> Renderer::Create(std::string& error, std::unique_ptr<FontAtlas> font) {
    if (!font) {
        error = "no font to draw text with";
        return nullptr;
    }
    auto renderer = std::unique_ptr<Renderer>(new Renderer());
    // ES 3 guarantees 256; a context that answers nothing gets that.
    GLint uniformVectors = 256;
    glGetIntegerv(GL_MAX_VERTEX_UNIFORM_VECTORS, &uniformVectors);
    const int objectsPerDraw = InstanceBatch::ObjectsPerDraw(uniformVectors);
    renderer->_lit = ShaderProgram::Build(shaders::LitVertexSource(objectsPerDraw).c_str(),
                                          shaders::LitFragment, error);
    if (!renderer->_lit) {
        return nullptr;
    }
    renderer->_flat = ShaderProgram::Build(shaders::FlatVertex, shaders::FlatFragment, error);
    if (!renderer->_flat) {
        return nullptr;
    }
    renderer->_font = std::move(font);
    renderer->_atlasTexture = UploadAtlas(*renderer->_font);
    renderer->_batch = std::make_unique<VertexBatch>();
    std::array<MeshData, InstanceBatch::MeshCount> meshes;
    for (int p = 0; p < PrimitiveCount; ++p)
        for (int detail = 0; detail < PrimitiveDetails; ++detail)
            meshes[size_t(p * PrimitiveDetails + detail)] =
                BuildPrimitive(static_cast<Primitive>(p), detail);
    renderer->_instances = std::make_unique<InstanceBatch>(meshes, objectsPerDraw);
    renderer->FindUniforms();
    renderer->_screenProjection = glm::ortho(0.0f, LogicalWidth, 0.0f, LogicalHeight, -1.0f, 1.0f);
    return renderer;
}

void Renderer::FindUniforms() {
    _litUniforms.viewProjection = _lit->Uniform("uViewProjection");
    _litUniforms.lightDirection = _lit->Uniform("uLightDirection");
    _litUniforms.lightColor = _lit->Uniform("uLightColor");
    _litUniforms.ambient = _lit->Uniform("uAmbient");
    _litUniforms.objects = _lit->Uniform("uObjects");
    _flatUniforms.viewProjection = _flat->Uniform("uViewProjection");
    _flatUniforms.atlas = _flat->Uniform("uAtlas");
}

// Renderer.h holds the batches by unique_ptr of incomplete types: destroyed here.
Renderer::~Renderer() {
    if (_atlasTexture) {
        glDeleteTextures(1, &_atlasTexture);
    }
}

void Renderer::BeginFrame(int drawableW, int drawableH, glm::vec4 clearColor) {
    _drawableSize = {drawableW, drawableH};
    _pass = Pass::None;
    _batch->ResetDrawCalls();
    _instances->ResetDrawCalls();
    const Letterbox box = ComputeLetterbox(_drawableSize);
    // The logical screen may have grown since the last frame (a taller window).
    _screenProjection = glm::ortho(0.0f, LogicalWidth, 0.0f, Screen::Height(), -1.0f, 1.0f);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);  // glClear honours the mask; a text pass may have left it off
    glViewport(0, 0, drawableW, drawableH);
    // A screen the logical screen fills has no bars: one clear, not a second one (a scissored
    // clear is a drawn pass over the pixels on some drivers) over the whole of the first.
    const bool bars = box.x > 0 || box.y > 0 || box.width < drawableW || box.height < drawableH;
    const glm::vec4 first = bars ? glm::vec4(0.0f, 0.0f, 0.0f, 1.0f) : clearColor;
    glClearColor(first.r, first.g, first.b, first.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The scissor keeps every draw of the frame out of the bars.
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x, box.y, box.width, box.height);
    glViewport(box.x, box.y, box.width, box.height);
    _viewportPixels = {float(box.width), float(box.height)};
    if (bars) {
        glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void Renderer::SetCamera(const glm::mat4& view, const glm::mat4& projection) {
    if (_pass == Pass::Lit || _pass == Pass::WorldText) {
        FlushPass();
        _pass = Pass::None;  // the next draw binds the new matrix
    }
    _viewProjection = projection * view;
}

void Renderer::SetLight(const Light& light) {
    if (_pass == Pass::Lit) {
        FlushPass();
        _pass = Pass::None;
    }
    _light = light;
}

void Renderer::Use(Pass pass) {
    if (pass == _pass) {
        return;
    }
    FlushPass();
    _pass = pass;
    if (pass == Pass::Lit) {
        _lit->Use();
        ShaderProgram::Set(_litUniforms.viewProjection, _viewProjection);
        ShaderProgram::Set(_litUniforms.lightDirection, glm::normalize(_light.direction));
        ShaderProgram::Set(_litUniforms.lightColor, _light.color);
        ShaderProgram::Set(_litUniforms.ambient, _light.ambient);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        return;
    }
    _flat->Use();
    ShaderProgram::Set(_flatUniforms.atlas, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _atlasTexture);
    // 3D text is hidden by what stands in front of it but writes no depth, so overlapping glyphs
    // blend instead of cutting each other.
    glDepthMask(GL_FALSE);
    if (pass == Pass::WorldText) {
        ShaderProgram::Set(_flatUniforms.viewProjection, _viewProjection);
        glEnable(GL_DEPTH_TEST);
    } else {
        ShaderProgram::Set(_flatUniforms.viewProjection, _screenProjection);
        glDisable(GL_DEPTH_TEST);
    }
}

void Renderer::DrawPrimitive(Primitive primitive, const glm::mat4& model, glm::vec4 color,
                             glm::vec4 emission) {
    Use(Pass::Lit);
    _instances->Add(primitive, model, color, emission);
}

void Renderer::FlushPass() {
    if (_pass == Pass::Lit)
        _instances->Flush(_viewProjection, _viewportPixels, _litUniforms.objects);
    else
        _batch->Flush();
}

void Renderer::LayOut(std::string_view text, float size, FontFace face, TextAlign align) {
    // An outlined text is drawn nine times in a row at the same size: it is laid out once.
    if (_laidOut.valid && _laidOut.size == size && _laidOut.face == face &&
        _laidOut.align == align && _laidOut.text == text)
        return;
    _glyphScratch.clear();
    _font->Layout(text, size, face, align, _glyphScratch);
    _laidOut.text.assign(text);
    _laidOut.size = size;
    _laidOut.face = face;
    _laidOut.align = align;
    _laidOut.valid = true;
}

// The corners of each glyph go through `place`, counter-clockwise from the bottom left.
template <class Place>
void Renderer::AddGlyphs(glm::vec4 color, Place&& place) {
    for (const GlyphQuad& glyph : _glyphScratch) {
        const uint16_t first = _batch->Reserve(4);
        _batch->AddQuad(
            first, {Vertex{place(glyph.min), glm::vec3(0.0f), color, glm::vec4(0.0f), glyph.uvMin},
                    Vertex{place({glyph.max.x, glyph.min.y}),
                           glm::vec3(0.0f),
                           color,
                           glm::vec4(0.0f),
                           {glyph.uvMax.x, glyph.uvMin.y}},
                    Vertex{place(glyph.max), glm::vec3(0.0f), color, glm::vec4(0.0f), glyph.uvMax},
                    Vertex{place({glyph.min.x, glyph.max.y}),
                           glm::vec3(0.0f),
                           color,
                           glm::vec4(0.0f),
                           {glyph.uvMin.x, glyph.uvMax.y}}});
    }
}

void Renderer::DrawText3D(std::string_view text, const glm::mat4& model, glm::vec4 color,
                          float size, TextAlign align, FontFace face) {
    if (color.a < kVisibleAlpha)
        return;
    Use(Pass::WorldText);
    LayOut(text, size, face, align);
    AddGlyphs(color, [&model](glm::vec2 corner) {
        return glm::vec3(model * glm::vec4(corner, 0.0f, 1.0f));
    });
}

void Renderer::DrawText2D(std::string_view text, glm::vec2 pos, float fontPixelSize,
                          glm::vec4 color, TextAlign align, FontFace face) {
    if (color.a < kVisibleAlpha)
        return;
    Use(Pass::Screen);
    LayOut(text, fontPixelSize, face, align);
    // A translation alone: the same sums a translation matrix would make, without the matrix.
    AddGlyphs(color, [pos](glm::vec2 corner) { return glm::vec3(corner + pos, 0.0f); });
}

glm::vec2 Renderer::MeasureText(std::string_view text, float fontPixelSize, FontFace face) const {
    return _font->Measure(text, fontPixelSize, face);
}

void Renderer::DrawRect(glm::vec2 center, glm::vec2 size, float rotationDeg, glm::vec4 color,
                        RectShape shape, float fillAmount, FillMethod fill) {
    fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fillAmount <= 0.0f || size.x == 0.0f || size.y == 0.0f || color.a < kVisibleAlpha) {
        return;
    }
    Use(Pass::Screen);
    const float angle = glm::radians(rotationDeg);
    const glm::vec2 axisX = glm::vec2(std::cos(angle), std::sin(angle)) * (size.x * 0.5f);
    const glm::vec2 axisY = glm::vec2(-std::sin(angle), std::cos(angle)) * (size.y * 0.5f);
    const glm::vec4 shapeParams(1.0f + static_cast<float>(shape), static_cast<float>(fill),
                                fillAmount, RingInnerRadius);
    const uint16_t first = _batch->Reserve(4);
    const auto corner = [&](glm::vec2 local) {
        return Vertex{glm::vec3(center + axisX * local.x + axisY * local.y, 0.0f), glm::vec3(0.0f),
                      color, shapeParams, local};
    };
    _batch->AddQuad(first, {corner({-1, -1}), corner({1, -1}), corner({1, 1}), corner({-1, 1})});
}

void Renderer::EndFrame() {
    FlushPass();
    _drawCallsLastFrame = _batch->DrawCalls() + _instances->DrawCalls();
    _pass = Pass::None;
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
}

Image Renderer::ReadPixels() const {
    Image image;
    image.width = _drawableSize.x;
    image.height = _drawableSize.y;
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    image.rgba.resize(rowBytes * image.height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL reads bottom row first; turned over in place, a row at a time.
    std::vector<uint8_t> spare(rowBytes);
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = image.rgba.data() + static_cast<size_t>(top) * rowBytes;
        uint8_t* b = image.rgba.data() + static_cast<size_t>(bottom) * rowBytes;
        std::memcpy(spare.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, spare.data(), rowBytes);
    }
    return image;
}

bool Renderer::SavePng(const std::string& path, std::string& error) const {
    return WritePng(ReadPixels(), path, error);
}

}  // namespace engine::render
