#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <utility>
#include <vector>

#include "engine/render/Primitives.h"

namespace engine::render {

// Lit objects, drawn many to a call without GL instancing. Each primitive's mesh lives on the
// GPU once per slot, ObjectsPerDraw copies in one static buffer, every copy's vertices naming
// their slot; a draw sends the model matrix, colour and emission of up to that many objects as
// a uniform array and draws as many copies, and the vertex shader reads its object's values by
// slot. (The software renderer browsers fall back to spends a whole draw's fixed cost on each
// instance of an instanced draw: a hundred small objects cost it more than the screen's pixels.)
// A flush leaves out the objects wholly outside the camera's view, draws a round one that shows
// small with a coarser mesh (no edge more than half a pixel inside the full mesh's outline),
// draws the opaque objects by mesh and way of facing, nearest first, without blending and
// without the faces turned away from the camera; then the translucent ones in the order they
// came (runs of the same mesh), so they blend over everything opaque.
// Like VertexBatch, it draws with the program bound at the moment of the flush, whose
// `objects` uniform array holds ObjectsPerDraw records (ShaderSources.h).
class InstanceBatch {
public:
    // The values of one object, as the vertex shader reads them: six vec4s.
    static constexpr int VectorsPerObject = 6;
    // How many objects one draw takes when the vertex stage has `uniformVectors` vec4 uniforms
    // (GL_MAX_VERTEX_UNIFORM_VECTORS; ES 3 guarantees 256): all but a few for the lit program's
    // other uniforms, up to a cap that keeps the static copies small.
    static int ObjectsPerDraw(int uniformVectors);

    // Every primitive at every detail, at [primitive * PrimitiveDetails + detail].
    static constexpr int MeshCount = PrimitiveCount * PrimitiveDetails;
    InstanceBatch(const std::array<MeshData, MeshCount>& meshes, int objectsPerDraw);
    ~InstanceBatch();
    InstanceBatch(const InstanceBatch&) = delete;
    InstanceBatch& operator=(const InstanceBatch&) = delete;

    void Add(Primitive primitive, const glm::mat4& model, glm::vec4 color, glm::vec4 emission);
    bool Empty() const { return _count == 0; }
    // The camera's matrix orders the opaque objects by distance and, with the viewport's size
    // in pixels, says how large each shows; `objects` is the location of the bound program's
    // array.
    void Flush(const glm::mat4& viewProjection, glm::vec2 viewportPixels, GLint objects);
    int DrawCalls() const { return _drawCalls; }
    void ResetDrawCalls() { _drawCalls = 0; }

private:
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
        glm::vec4 emission;
    };
    static_assert(sizeof(Instance) == VectorsPerObject * sizeof(glm::vec4));
    struct Range {
        GLsizei indexCount = 0;  // of one copy
        size_t firstIndex = 0;
    };
    enum class Facing { Clockwise, CounterClockwise, BothSides };
    struct Ordered {
        int mesh;
        Facing facing;
        float depth;
        size_t index;  // in _opaque
    };
    struct Camera;
    static Facing FacingOf(Primitive primitive, const glm::mat4& model, float cameraSign);
    // The mesh to draw an object with, or -1 when it is out of view.
    static int MeshOf(Primitive primitive, const glm::mat4& model, const Camera& camera);
    void SortOpaque(const Camera& camera);
    void Draw(int mesh, size_t first, size_t count, GLint objects);

    GLuint _vao = 0;
    GLuint _meshBuffer = 0;
    GLuint _indexBuffer = 0;
    int _objectsPerDraw = 1;
    std::array<Range, MeshCount> _ranges;
    std::vector<std::pair<Primitive, Instance>> _opaque;
    std::vector<std::pair<Primitive, Instance>> _translucent;
    std::vector<Instance> _upload;
    // The opaque objects in view, in drawing order; the translucent ones' meshes, -1 out of view
    // (kept: a frame allocates nothing).
    std::vector<Ordered> _order;
    std::vector<int> _translucentMeshes;
    size_t _count = 0;
    int _drawCalls = 0;
};

}  // namespace engine::render
