/*
 * Gathers vertices and indices in CPU arrays and turns them into one indexed draw per flush.
 * Reserve comes before a shape's vertices are added, because it may flush and so restart the
 * numbering its indices build on. The vertex array object remembers the layout and both buffers,
 * so a flush only has to bind it.
 */
#include "engine/render/VertexBatch.h"

#include <cstddef>

namespace engine::render {
namespace {

void Attribute(VertexAttribute location, int components, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offset));
}

}  // namespace

VertexBatch::VertexBatch() {
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // This binding is recorded in the vertex array object, which is why Flush uploads indices
    // without binding the buffer again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    Attribute(AttribPosition, 3, offsetof(Vertex, position));
    Attribute(AttribNormal, 3, offsetof(Vertex, normal));
    Attribute(AttribColor, 4, offsetof(Vertex, color));
    Attribute(AttribExtra, 4, offsetof(Vertex, extra));
    Attribute(AttribUv, 2, offsetof(Vertex, uv));
    glBindVertexArray(0);
    _vertices.reserve(MaxVertices);
    _indices.reserve(MaxVertices * 3);
}

VertexBatch::~VertexBatch() {
    glDeleteBuffers(1, &_indexBuffer);
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteVertexArrays(1, &_vao);
}

uint16_t VertexBatch::Reserve(size_t vertexCount) {
    // With 65531 vertices held, a quad still fits and its last index is 65534; with 65532 the
    // batch is drawn first and the quad starts at 0.
    if (_vertices.size() + vertexCount > MaxVertices) {
        Flush();
    }
    return static_cast<uint16_t>(_vertices.size());
}

void VertexBatch::Flush() {
    // Vertices without indices draw nothing, so they are dropped without counting a draw call.
    if (_indices.empty()) {
        _vertices.clear();
        return;
    }
    glBindVertexArray(_vao);
    // Re-specifying the whole store each flush lets the driver hand out fresh memory instead of
    // waiting for the previous draw to finish reading it.
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                 _vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(_indices.size() * sizeof(uint16_t)), _indices.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_indices.size()), GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    ++_drawCalls;
    // Clearing keeps the capacity, so later shapes reuse the memory.
    _vertices.clear();
    _indices.clear();
}

}  // namespace engine::render
