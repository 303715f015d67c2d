#include "engine/render/InstanceBatch.h"

#include <cstddef>

#include "engine/render/Vertex.h"

namespace engine::render {
namespace {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

// One object's record: model matrix, colour, emission.
constexpr GLsizei kStride = GLsizei(sizeof(glm::mat4) + 2 * sizeof(glm::vec4));

void PerObject(GLuint location, int components, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribDivisor(location, 1);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(offset));
}

}  // namespace

InstanceBatch::InstanceBatch(const std::array<MeshData, PrimitiveCount>& meshes) {
    // Every primitive in one vertex and one index buffer; indices count from the start of the
    // whole buffer, as ES 3.0 has no base vertex.
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    for (int p = 0; p < PrimitiveCount; ++p) {
        const MeshData& mesh = meshes[size_t(p)];
        const auto base = uint32_t(vertices.size());
        for (size_t i = 0; i < mesh.positions.size(); ++i)
            vertices.push_back({mesh.positions[i], mesh.normals[i]});
        _ranges[size_t(p)] = {GLsizei(mesh.indices.size()), indices.size()};
        for (uint16_t index : mesh.indices)
            indices.push_back(base + index);
    }
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_meshBuffer);
    glGenBuffers(1, &_indexBuffer);
    glGenBuffers(1, &_instanceBuffer);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _meshBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(AttribPosition);
    glVertexAttribPointer(AttribPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(AttribNormal);
    glVertexAttribPointer(AttribNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

InstanceBatch::~InstanceBatch() {
    glDeleteBuffers(1, &_instanceBuffer);
    glDeleteBuffers(1, &_indexBuffer);
    glDeleteBuffers(1, &_meshBuffer);
    glDeleteVertexArrays(1, &_vao);
}

void InstanceBatch::Add(Primitive primitive, const glm::mat4& model, glm::vec4 color,
                        glm::vec4 emission) {
    const Instance instance{model, color, emission};
    if (color.a < 1.0f)
        _translucent.emplace_back(primitive, instance);
    else
        _opaque[size_t(primitive)].push_back(instance);
    ++_count;
}

void InstanceBatch::Flush() {
    if (_count == 0)
        return;
    _upload.clear();
    for (const auto& group : _opaque)
        _upload.insert(_upload.end(), group.begin(), group.end());
    for (const auto& [primitive, instance] : _translucent)
        _upload.push_back(instance);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // Re-specified whole each flush, so the driver need not wait for the last draw's copy.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_upload.size() * sizeof(Instance)), _upload.data(),
                 GL_STREAM_DRAW);
    size_t first = 0;
    for (int p = 0; p < PrimitiveCount; ++p) {
        Draw(Primitive(p), first, _opaque[size_t(p)].size());
        first += _opaque[size_t(p)].size();
        _opaque[size_t(p)].clear();
    }
    for (size_t i = 0; i < _translucent.size();) {
        size_t run = 1;
        while (i + run < _translucent.size() &&
               _translucent[i + run].first == _translucent[i].first)
            ++run;
        Draw(_translucent[i].first, first + i, run);
        i += run;
    }
    _translucent.clear();
    _count = 0;
    glBindVertexArray(0);
}

void InstanceBatch::Draw(Primitive primitive, size_t firstInstance, size_t instances) {
    if (instances == 0)
        return;
    // ES 3.0 has no base instance either: the per-object attributes start at the run.
    const size_t base = firstInstance * sizeof(Instance);
    for (int column = 0; column < 4; ++column)
        PerObject(AttribModel + column, 4, base + size_t(column) * sizeof(glm::vec4));
    PerObject(AttribColor, 4, base + offsetof(Instance, color));
    PerObject(AttribExtra, 4, base + offsetof(Instance, emission));
    const Range& range = _ranges[size_t(primitive)];
    glDrawElementsInstanced(GL_TRIANGLES, range.indexCount, GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(range.firstIndex * sizeof(uint32_t)),
                            GLsizei(instances));
    ++_drawCalls;
}

}  // namespace engine::render
