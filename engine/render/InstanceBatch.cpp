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

InstanceBatch::InstanceBatch(const std::array<MeshData, MeshCount>& meshes, int objectsPerDraw)
    : _objectsPerDraw(std::max(1, objectsPerDraw)) {
    // Every mesh's copies in one vertex and one index buffer; indices count from the start
    // of the whole buffer, as ES 3.0 has no base vertex.
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    for (int m = 0; m < MeshCount; ++m) {
        const MeshData& mesh = meshes[size_t(m)];
        _ranges[size_t(m)] = {GLsizei(mesh.indices.size()), indices.size()};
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
        _opaque.emplace_back(primitive, instance);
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

// What a flush needs of the camera: its matrix, its six clipping planes (pointing inward,
// normalised) and how many pixels a unit at distance 1 spans.
struct InstanceBatch::Camera {
    glm::mat4 viewProjection;
    std::array<glm::vec4, 6> planes;
    float pixelsPerUnit;
    float sign;  // of the matrix's determinant: which winding faces it

    Camera(const glm::mat4& vp, glm::vec2 viewport) : viewProjection(vp) {
        const glm::mat4 rows = glm::transpose(vp);
        for (int axis = 0; axis < 3; ++axis) {
            planes[size_t(2 * axis)] = rows[3] + rows[axis];
            planes[size_t(2 * axis + 1)] = rows[3] - rows[axis];
        }
        for (glm::vec4& plane : planes) {
            const float length = glm::length(glm::vec3(plane));
            plane = length > 0.0f ? plane / length : glm::vec4(0, 0, 0, 1);
        }
        // The view is a rotation: the projection's scales are the rows' lengths.
        pixelsPerUnit = std::max(glm::length(glm::vec3(rows[0])) * viewport.x,
                                 glm::length(glm::vec3(rows[1])) * viewport.y) *
                        0.5f;
        sign = glm::determinant(vp) < 0.0f ? -1.0f : 1.0f;
    }
};

namespace {

// The unit meshes' bounding spheres about their centres (Primitives.h), indexed by primitive.
constexpr float kBoundingRadius[PrimitiveCount] = {0.8661f, 1.1181f, 0.5001f, 0.7072f};
// A coarser mesh is used while its outline stays within this many pixels of the full one's.
constexpr float kOutlinePixels = 0.5f;

}  // namespace

int InstanceBatch::MeshOf(Primitive primitive, const glm::mat4& model, const Camera& camera) {
    const glm::vec3 centre(model[3]);
    const float scale = std::sqrt(glm::dot(glm::vec3(model[0]), glm::vec3(model[0])) +
                                  glm::dot(glm::vec3(model[1]), glm::vec3(model[1])) +
                                  glm::dot(glm::vec3(model[2]), glm::vec3(model[2])));
    // The Frobenius norm bounds how far the matrix stretches any direction.
    const float bound = kBoundingRadius[int(primitive)] * scale;
    for (const glm::vec4& plane : camera.planes)
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -bound)
            return -1;
    const int full = int(primitive) * PrimitiveDetails;
    if (primitive != Primitive::Cylinder && primitive != Primitive::Sphere)
        return full;
    const float w = (camera.viewProjection * glm::vec4(centre, 1.0f)).w;
    if (!(w > bound))
        return full;  // around or behind the eye: no size to go by
    // The rounds' radius: 0.5 across the cylinder's axis, 0.5 every way for the sphere.
    float radius = std::max(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[2])));
    if (primitive == Primitive::Sphere)
        radius = std::max(radius, glm::length(glm::vec3(model[1])));
    const float pixels = 0.5f * radius * camera.pixelsPerUnit / (w - bound);
    // An n-gon's edges come 1 - cos(pi / n) of the radius inside the circle.
    for (int detail = PrimitiveDetails - 1; detail > 0; --detail) {
        const float inside = 1.0f - std::cos(3.14159265f / float(RoundSegmentsAt(detail)));
        if (pixels * inside <= kOutlinePixels)
            return full + detail;
    }
    return full;
}

// By mesh, by facing, then nearest first, then in the order they came. The depth test then
// turns away the pixels of what lies behind before they are shaded, which is most of a frame's
// cost on a software renderer. The order is total, so a plain sort (which needs no buffer,
// unlike a stable one) gives the one order.
void InstanceBatch::SortOpaque(const Camera& camera) {
    _order.clear();
    for (size_t i = 0; i < _opaque.size(); ++i) {
        const auto& [primitive, instance] = _opaque[i];
        const int mesh = MeshOf(primitive, instance.model, camera);
        if (mesh < 0)
            continue;
        const float depth = (camera.viewProjection * instance.model[3]).w;
        // A broken matrix sorts last rather than breaking the order.
        _order.push_back({mesh, FacingOf(primitive, instance.model, camera.sign),
                          std::isnan(depth) ? INFINITY : depth, i});
    }
    std::sort(_order.begin(), _order.end(), [](const Ordered& a, const Ordered& b) {
        if (a.mesh != b.mesh)
            return a.mesh < b.mesh;
        if (a.facing != b.facing)
            return a.facing < b.facing;
        if (a.depth != b.depth)
            return a.depth < b.depth;
        return a.index < b.index;
    });
}

void InstanceBatch::Flush(const glm::mat4& viewProjection, glm::vec2 viewportPixels,
                          GLint objects) {
    if (_count == 0)
        return;
    const Camera camera(viewProjection, viewportPixels);
    SortOpaque(camera);
    _upload.clear();
    for (const Ordered& o : _order)
        _upload.push_back(_opaque[o.index].second);
    _translucentMeshes.clear();
    for (const auto& [primitive, instance] : _translucent) {
        _translucentMeshes.push_back(MeshOf(primitive, instance.model, camera));
        if (_translucentMeshes.back() >= 0)
            _upload.push_back(instance);
    }
    glBindVertexArray(_vao);
    // Opaque objects replace what is behind them: blending them would only cost time.
    glDisable(GL_BLEND);
    for (size_t i = 0; i < _order.size();) {
        size_t run = 1;
        while (i + run < _order.size() && _order[i + run].mesh == _order[i].mesh &&
               _order[i + run].facing == _order[i].facing)
            ++run;
        if (_order[i].facing == Facing::BothSides) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glFrontFace(_order[i].facing == Facing::Clockwise ? GL_CW : GL_CCW);
        }
        Draw(_order[i].mesh, i, run, objects);
        i += run;
    }
    // See-through objects show their far side through the near one, as before; the renderer's
    // other passes blend and cull nothing either.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glEnable(GL_BLEND);
    size_t first = _order.size();
    for (size_t i = 0; i < _translucentMeshes.size();) {
        const int mesh = _translucentMeshes[i];
        size_t run = 1;
        while (i + run < _translucentMeshes.size() && _translucentMeshes[i + run] == mesh)
            ++run;
        if (mesh >= 0) {
            Draw(mesh, first, run, objects);
            first += run;
        }
        i += run;
    }
    _opaque.clear();
    _translucent.clear();
    _count = 0;
    glBindVertexArray(0);
}

// `count` objects from _upload[first] on, as many draws as the slots need.
void InstanceBatch::Draw(int mesh, size_t first, size_t count, GLint objects) {
    const Range& range = _ranges[size_t(mesh)];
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
