#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/FontAtlas.h"
#include "engine/render/Image.h"
#include "engine/render/Letterbox.h"
#include "engine/render/Primitives.h"

namespace engine::render {

class InstanceBatch;
class ShaderProgram;
class VertexBatch;

enum class RectShape { Rect, Circle, Ring };
// Horizontal fills left to right, Vertical bottom up, Radial360 clockwise from the top; all in the
// rectangle's own (rotated) frame.
enum class FillMethod { Horizontal, Vertical, Radial360 };

// The ring's hole, as a fraction of its outer radius.
inline constexpr float RingInnerRadius = 0.8f;

struct Light {
    glm::vec3 direction{0.4f, -1.0f, 0.5f};  // the way the light travels, world space
    glm::vec3 color{0.75f, 0.75f, 0.75f};
    glm::vec3 ambient{0.35f, 0.35f, 0.38f};
};

struct RendererConfig {
    std::array<std::string, FontFaceCount> fontPaths{
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
};

// Immediate-mode drawing on the current GL ES 3 context: every call appends to the pass's batch,
// which is drawn when the pass changes (lit 3D, 3D text, screen space) or the camera moves. Lit
// objects are drawn from static copies of their meshes, a call per primitive for up to a hundred
// objects (InstanceBatch.h), the rest as triangles.
// A frame:
//   BeginFrame -> SetCamera -> DrawPrimitive / DrawText3D ... -> DrawRect / DrawText2D ...
//   -> EndFrame -> (ReadPixels / SavePng) -> Window::Present
// Screen-space calls are in logical pixels (Letterbox.h), drawn without depth, so make them after
// the 3D calls of the frame. Faces are not culled: quads and 3D text show from both sides.
// The renderer holds GL objects: destroy it while its context is still current.
class Renderer {
public:
    static std::unique_ptr<Renderer> Create(std::string& error,
                                            const RendererConfig& config = RendererConfig{});
    // With the font baked already (FontAtlas::Bake needs no GL context, so it can be baked
    // while the window opens).
    static std::unique_ptr<Renderer> Create(std::string& error, std::unique_ptr<FontAtlas> font);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void BeginFrame(int drawableW, int drawableH, glm::vec4 clearColor);
    void SetCamera(const glm::mat4& view, const glm::mat4& projection);
    void SetLight(const Light& light);

    void DrawPrimitive(Primitive primitive, const glm::mat4& model, glm::vec4 color,
                       glm::vec4 emission = glm::vec4(0.0f));
    // Text in the model's xy plane, read from its -z side; `size` is the line height in model
    // units. Anchored as FontAtlas describes.
    void DrawText3D(std::string_view text, const glm::mat4& model, glm::vec4 color, float size,
                    TextAlign align = TextAlign::Center, FontFace face = FontFace::Regular);

    void DrawRect(glm::vec2 center, glm::vec2 size, float rotationDeg, glm::vec4 color,
                  RectShape shape = RectShape::Rect, float fillAmount = 1.0f,
                  FillMethod fill = FillMethod::Horizontal);
    void DrawText2D(std::string_view text, glm::vec2 pos, float fontPixelSize, glm::vec4 color,
                    TextAlign align = TextAlign::Left, FontFace face = FontFace::Regular);
    glm::vec2 MeasureText(std::string_view text, float fontPixelSize,
                          FontFace face = FontFace::Regular) const;

    void EndFrame();
    int DrawCallsLastFrame() const { return _drawCallsLastFrame; }

    // The whole drawable as drawn so far; call after EndFrame and before presenting.
    Image ReadPixels() const;
    bool SavePng(const std::string& path, std::string& error) const;

private:
    enum class Pass { None, Lit, WorldText, Screen };

    Renderer() = default;
    void Use(Pass pass);
    void LayOut(std::string_view text, float size, FontFace face, TextAlign align);
    template <class Place>
    void AddGlyphs(glm::vec4 color, Place&& place);
    void FlushPass();
    void FindUniforms();

    // Uniform locations, looked up once when the programs are built.
    struct LitUniforms {
        int viewProjection = -1, lightDirection = -1, lightColor = -1, ambient = -1, objects = -1;
    };
    struct FlatUniforms {
        int viewProjection = -1, atlas = -1;
    };

    std::unique_ptr<ShaderProgram> _lit;
    std::unique_ptr<ShaderProgram> _flat;
    std::unique_ptr<VertexBatch> _batch;
    std::unique_ptr<InstanceBatch> _instances;
    LitUniforms _litUniforms;
    FlatUniforms _flatUniforms;
    std::unique_ptr<FontAtlas> _font;
    unsigned int _atlasTexture = 0;  // GL texture name
    std::vector<GlyphQuad> _glyphScratch;
    // What _glyphScratch holds the layout of.
    struct LaidOut {
        std::string text;
        float size = 0;
        FontFace face = FontFace::Regular;
        TextAlign align = TextAlign::Left;
        bool valid = false;
    } _laidOut;

    Pass _pass = Pass::None;
    glm::mat4 _viewProjection{1.0f};
    glm::mat4 _screenProjection{1.0f};
    Light _light;
    glm::ivec2 _drawableSize{0, 0};
    glm::vec2 _viewportPixels{0.0f, 0.0f};  // the logical screen's, in drawable pixels
    int _drawCallsLastFrame = 0;
};

}  // namespace engine::render
