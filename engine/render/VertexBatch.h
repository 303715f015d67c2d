#pragma once

#include <GLES3/gl3.h>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/render/Vertex.h"

namespace engine::render {

// Triangles collected on the CPU and sent with one draw call when the caller changes GL state,
// or when the buffer is full. The caller owns the state: it flushes before changing it, and the
// batch draws with whatever program and textures are bound at the moment of the flush.
class VertexBatch {
public:
    // 16-bit indices keep the index buffer small; one flush never holds more vertices than that.
    static constexpr size_t MaxVertices = 65535;

    VertexBatch();
    ~VertexBatch();
    VertexBatch(const VertexBatch&) = delete;
    VertexBatch& operator=(const VertexBatch&) = delete;

    // Makes room for a shape and returns the index its first vertex will get; flushes first when
    // the shape would not fit.
    uint16_t Reserve(size_t vertexCount);
    void Add(const Vertex& vertex) { _vertices.push_back(vertex); }
    void AddIndex(uint16_t index) { _indices.push_back(index); }
    // Four corners counter-clockwise and the two triangles over them; `first` from Reserve(4).
    void AddQuad(uint16_t first, const Vertex (&corners)[4]) {
        _vertices.insert(_vertices.end(), std::begin(corners), std::end(corners));
        const uint16_t quad[6] = {first, uint16_t(first + 1), uint16_t(first + 2),
                                  first, uint16_t(first + 2), uint16_t(first + 3)};
        _indices.insert(_indices.end(), std::begin(quad), std::end(quad));
    }

    void Flush();
    int DrawCalls() const { return _drawCalls; }
    void ResetDrawCalls() { _drawCalls = 0; }

private:
    GLuint _vao = 0;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    std::vector<Vertex> _vertices;
    std::vector<uint16_t> _indices;
    int _drawCalls = 0;
};

}  // namespace engine::render
