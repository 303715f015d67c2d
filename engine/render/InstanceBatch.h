#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <utility>
#include <vector>

#include "engine/render/Primitives.h"

namespace engine::render {

// Lit objects drawn instanced: the primitive meshes live on the GPU once, and each object adds
// only its model matrix, colour and emission, which the vertex shader applies. A flush draws
// the opaque objects with one call per primitive and way of facing, nearest first, without
// blending and without the faces turned away from the camera; then the translucent ones in the
// order they came (one call per run of the same primitive), so they blend over everything
// opaque.
// Like VertexBatch, it draws with the program bound at the moment of the flush.
class InstanceBatch {
public:
    explicit InstanceBatch(const std::array<MeshData, PrimitiveCount>& meshes);
    ~InstanceBatch();
    InstanceBatch(const InstanceBatch&) = delete;
    InstanceBatch& operator=(const InstanceBatch&) = delete;

    void Add(Primitive primitive, const glm::mat4& model, glm::vec4 color, glm::vec4 emission);
    bool Empty() const { return _count == 0; }
    // The camera's matrix orders the opaque objects by distance.
    void Flush(const glm::mat4& viewProjection);
    int DrawCalls() const { return _drawCalls; }
    void ResetDrawCalls() { _drawCalls = 0; }

private:
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
        glm::vec4 emission;
    };
    struct Range {
        GLsizei indexCount = 0;
        size_t firstIndex = 0;
    };
    enum class Facing { Clockwise, CounterClockwise, BothSides };
    struct Ordered {
        Facing facing;
        float depth;
        size_t index;  // in the primitive's opaque group
    };
    static Facing FacingOf(Primitive primitive, const glm::mat4& model, float cameraSign);
    void SortOpaque(Primitive primitive, const glm::mat4& viewProjection);
    void DrawOpaque(Primitive primitive, size_t first);
    void Draw(Primitive primitive, size_t firstInstance, size_t instances);

    GLuint _vao = 0;
    GLuint _meshBuffer = 0;
    GLuint _indexBuffer = 0;
    GLuint _instanceBuffer = 0;
    std::array<Range, PrimitiveCount> _ranges;
    std::array<std::vector<Instance>, PrimitiveCount> _opaque;
    std::vector<std::pair<Primitive, Instance>> _translucent;
    std::vector<Instance> _upload;
    // By primitive: its opaque objects in drawing order (kept: a frame allocates nothing).
    std::array<std::vector<Ordered>, PrimitiveCount> _orders;
    size_t _count = 0;
    int _drawCalls = 0;
};

}  // namespace engine::render
