#include "engine/render/InstanceBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/render/Vertex.h"

namespace engine::render {
namespace {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    float slot;  // which of the draw's objects this copy of the mesh belongs to
};

// Past this many objects a draw gains little (a few draws a frame cost nothing next to a
// hundred), while the static copies of the sphere grow by 28 KB each.
constexpr int kMaxObjectsPerDraw = 128;
// Vectors left to the lit program's other uniforms (a matrix and three vectors) and to what a
// driver keeps for itself.
constexpr int kOtherUniformVectors = 16;

}  // namespace

int InstanceBatch::ObjectsPerDraw(int uniformVectors) {
    return std::clamp((uniformVectors - kOtherUniformVectors) / VectorsPerObject, 1,
                      kMaxObjectsPerDraw);
}

InstanceBatch::InstanceBatch(const std::array<MeshData, PrimitiveCount>& meshes, int objectsPerDraw)
    : _objectsPerDraw(std::max(1, objectsPerDraw)) {
    // Every primitive's copies in one vertex and one index buffer; indices count from the start
    // of the whole buffer, as ES 3.0 has no base vertex.
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    for (int p = 0; p < PrimitiveCount; ++p) {
        const MeshData& mesh = meshes[size_t(p)];
        _ranges[size_t(p)] = {GLsizei(mesh.indices.size()), indices.size()};
        for (int slot = 0; slot < _objectsPerDraw; ++slot) {
            const auto base = uint32_t(vertices.size());
            for (size_t i = 0; i < mesh.positions.size(); ++i)
                vertices.push_back({mesh.positions[i], mesh.normals[i], float(slot)});
            for (uint16_t index : mesh.indices)
                indices.push_back(base + index);
        }
    }
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_meshBuffer);
    glGenBuffers(1, &_indexBuffer);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _meshBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    const auto attribute = [](GLuint location, int components, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(AttribPosition, 3, offsetof(MeshVertex, position));
    attribute(AttribNormal, 3, offsetof(MeshVertex, normal));
    attribute(AttribSlot, 1, offsetof(MeshVertex, slot));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

InstanceBatch::~InstanceBatch() {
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

// Which faces of an object the camera sees the front of. Meshes wind counter-clockwise around
// their outward normals (Primitives.h); the left-handed camera turns that clockwise on screen,
// and so does a mirroring model matrix. A flattened object (or a quad) shows both sides.
InstanceBatch::Facing InstanceBatch::FacingOf(Primitive primitive, const glm::mat4& model,
                                              float cameraSign) {
    if (primitive == Primitive::Quad)
        return Facing::BothSides;
    const glm::mat3 m(model);
    const float volume = glm::determinant(m);
    const float boxVolume = glm::length(m[0]) * glm::length(m[1]) * glm::length(m[2]);
    if (!(std::abs(volume) > 1e-4f * boxVolume))
        return Facing::BothSides;
    return volume * cameraSign > 0.0f ? Facing::Clockwise : Facing::CounterClockwise;
}

// Per primitive: by facing, then nearest first, then in the order they came. The depth test
// then turns away the pixels of what lies behind before they are shaded, which is most of a
// frame's cost on a software renderer. The order is total, so a plain sort (which needs no
// buffer, unlike a stable one) gives the one order.
void InstanceBatch::SortOpaque(Primitive primitive, const glm::mat4& viewProjection) {
    const std::vector<Instance>& group = _opaque[size_t(primitive)];
    std::vector<Ordered>& order = _orders[size_t(primitive)];
    const float cameraSign = glm::determinant(viewProjection) < 0.0f ? -1.0f : 1.0f;
    order.clear();
    for (size_t i = 0; i < group.size(); ++i) {
        const float depth = (viewProjection * group[i].model[3]).w;
        // A broken matrix sorts last rather than breaking the order.
        order.push_back({FacingOf(primitive, group[i].model, cameraSign),
                         std::isnan(depth) ? INFINITY : depth, i});
    }
    std::sort(order.begin(), order.end(), [](const Ordered& a, const Ordered& b) {
        if (a.facing != b.facing)
            return a.facing < b.facing;
        if (a.depth != b.depth)
            return a.depth < b.depth;
        return a.index < b.index;
    });
}

void InstanceBatch::DrawOpaque(Primitive primitive, size_t first, GLint objects) {
    const std::vector<Ordered>& order = _orders[size_t(primitive)];
    for (size_t i = 0; i < order.size();) {
        const Facing facing = order[i].facing;
        size_t run = 1;
        while (i + run < order.size() && order[i + run].facing == facing)
            ++run;
        if (facing == Facing::BothSides) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glFrontFace(facing == Facing::Clockwise ? GL_CW : GL_CCW);
        }
        Draw(primitive, first + i, run, objects);
        i += run;
    }
}

void InstanceBatch::Flush(const glm::mat4& viewProjection, GLint objects) {
    if (_count == 0)
        return;
    _upload.clear();
    for (int p = 0; p < PrimitiveCount; ++p) {
        SortOpaque(Primitive(p), viewProjection);
        for (const Ordered& o : _orders[size_t(p)])
            _upload.push_back(_opaque[size_t(p)][o.index]);
    }
    for (const auto& [primitive, instance] : _translucent)
        _upload.push_back(instance);
    glBindVertexArray(_vao);
    // Opaque objects replace what is behind them: blending them would only cost time.
    glDisable(GL_BLEND);
    size_t first = 0;
    for (int p = 0; p < PrimitiveCount; ++p) {
        DrawOpaque(Primitive(p), first, objects);
        first += _opaque[size_t(p)].size();
        _opaque[size_t(p)].clear();
    }
    // See-through objects show their far side through the near one, as before; the renderer's
    // other passes blend and cull nothing either.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glEnable(GL_BLEND);
    for (size_t i = 0; i < _translucent.size();) {
        size_t run = 1;
        while (i + run < _translucent.size() &&
               _translucent[i + run].first == _translucent[i].first)
            ++run;
        Draw(_translucent[i].first, first + i, run, objects);
        i += run;
    }
    _translucent.clear();
    _count = 0;
    glBindVertexArray(0);
}

// `count` objects from _upload[first] on, as many draws as the slots need.
void InstanceBatch::Draw(Primitive primitive, size_t first, size_t count, GLint objects) {
    const Range& range = _ranges[size_t(primitive)];
    for (size_t done = 0; done < count;) {
        const size_t n = std::min(count - done, size_t(_objectsPerDraw));
        glUniform4fv(objects, GLsizei(n * VectorsPerObject),
                     glm::value_ptr(_upload[first + done].model[0]));
        glDrawElements(GL_TRIANGLES, GLsizei(n) * range.indexCount, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(range.firstIndex * sizeof(uint32_t)));
        ++_drawCalls;
        done += n;
    }
}

}  // namespace engine::render
