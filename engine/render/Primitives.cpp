/*
 * Builds the unit meshes as positions, normals and 16-bit triangle indices. BuildPrimitive limits
 * the detail and picks a builder; flat faces go through one helper, while the round shapes place
 * their vertices with a shared circle function and index them segment by segment. Vertices are
 * repeated where surfaces with different normals meet, and the index order makes the triangles
 * face along those normals.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace engine::render {
namespace {

constexpr int RoundSegments = 24;  // smooth enough at phone size, small enough to batch hundreds
constexpr int SphereRings = 16;
// Each coarser detail halves both.
int Segments(int detail) {
    return RoundSegments >> detail;
}
constexpr float Pi = 3.14159265358979f;

// Read this before adding a shape's vertices: it is the index the first of them will get. Sixteen
// bits are enough, as the largest mesh, the finest sphere, has 17 x 25 = 425 vertices.
uint16_t NextIndex(const MeshData& mesh) {
    return static_cast<uint16_t>(mesh.positions.size());
}

// One flat face from four corners given counter-clockwise around its outward normal.
void AddFace(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
    const uint16_t first = NextIndex(mesh);
    for (const glm::vec3& corner : {a, b, c, d}) {
        mesh.positions.push_back(corner);
        mesh.normals.push_back(normal);
    }
    for (int offset : {0, 1, 2, 0, 2, 3}) {
        mesh.indices.push_back(static_cast<uint16_t>(first + offset));
    }
}

MeshData BuildBox() {
    MeshData mesh;
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 normal(0.0f);
            normal[axis] = side;
            glm::vec3 u(0.0f);
            glm::vec3 v(0.0f);
            u[(axis + 1) % 3] = 0.5f;
            // The sign turns v over together with the normal, so u cross v points outward on both
            // faces: for axis 0, y cross z gives +x and y cross -z gives -x.
            v[(axis + 2) % 3] = 0.5f * side;
            const glm::vec3 centre = normal * 0.5f;
            AddFace(mesh, centre - u - v, centre + u - v, centre + u + v, centre - u + v, normal);
        }
    }
    return mesh;
}

glm::vec3 RoundDirection(int segment, int segments) {
    const float angle = 2.0f * Pi * segment / segments;
    return {std::cos(angle), 0.0f, std::sin(angle)};
}

void AddCylinderCap(MeshData& mesh, float y, int segments) {
    const glm::vec3 normal(0.0f, y > 0.0f ? 1.0f : -1.0f, 0.0f);
    const uint16_t centre = NextIndex(mesh);
    mesh.positions.push_back({0.0f, y, 0.0f});
    mesh.normals.push_back(normal);
    for (int s = 0; s < segments; ++s) {
        mesh.positions.push_back(RoundDirection(s, segments) * 0.5f + glm::vec3(0.0f, y, 0.0f));
        mesh.normals.push_back(normal);
    }
    // Around the outward normal: the rim's order runs the other way on the top cap.
    const bool top = y > 0.0f;
    for (int s = 0; s < segments; ++s) {
        const auto here = static_cast<uint16_t>(centre + 1 + s);
        // The remainder joins the last rim vertex to the first: with 24 segments, s = 23 gives
        // centre + 1.
        const auto next = static_cast<uint16_t>(centre + 1 + (s + 1) % segments);
        mesh.indices.push_back(centre);
        mesh.indices.push_back(top ? next : here);
        mesh.indices.push_back(top ? here : next);
    }
}

MeshData BuildCylinder(int segments) {
    MeshData mesh;
    // The last column lies on the first, so the index loop can reach s + 1 without wrapping: 24
    // segments give 25 columns, 50 vertices.
    for (int s = 0; s <= segments; ++s) {
        const glm::vec3 direction = RoundDirection(s, segments);
        for (float y : {-1.0f, 1.0f}) {
            mesh.positions.push_back(direction * 0.5f + glm::vec3(0.0f, y, 0.0f));
            mesh.normals.push_back(direction);
        }
    }
    for (int s = 0; s < segments; ++s) {
        const auto low = static_cast<uint16_t>(s * 2);
        // Offsets 0 and 1 are the bottom and top of this column, 2 and 3 those of the next.
        for (int offset : {0, 1, 3, 0, 3, 2}) {
            mesh.indices.push_back(static_cast<uint16_t>(low + offset));
        }
    }
    AddCylinderCap(mesh, 1.0f, segments);
    AddCylinderCap(mesh, -1.0f, segments);
    return mesh;
}

MeshData BuildSphere(int detail) {
    MeshData mesh;
    const int segments = Segments(detail), rings = SphereRings >> detail;
    for (int ring = 0; ring <= rings; ++ring) {
        const float polar = Pi * ring / rings;
        for (int s = 0; s <= segments; ++s) {
            const glm::vec3 around = RoundDirection(s, segments);
            const glm::vec3 direction(around.x * std::sin(polar), std::cos(polar),
                                      around.z * std::sin(polar));
            mesh.positions.push_back(direction * 0.5f);
            mesh.normals.push_back(direction);
        }
    }
    const int row = segments + 1;
    for (int ring = 0; ring < rings; ++ring) {
        for (int s = 0; s < segments; ++s) {
            const int a = ring * row + s;
            // At a pole a whole row sits on one point, so one of the two triangles in each cell
            // there has no area.
            for (int index : {a, a + row + 1, a + row, a, a + 1, a + row + 1}) {
                mesh.indices.push_back(static_cast<uint16_t>(index));
            }
        }
    }
    return mesh;
}

MeshData BuildQuad() {
    MeshData mesh;
    // Up the left side first, then right: y cross x gives the -z of the normal.
    AddFace(mesh, {-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f},
            {0.5f, -0.5f, 0.0f}, {0.0f, 0.0f, -1.0f});
    return mesh;
}

}  // namespace

int RoundSegmentsAt(int detail) {
    return Segments(std::clamp(detail, 0, PrimitiveDetails - 1));
}

MeshData BuildPrimitive(Primitive primitive, int detail) {
    // Limited before any shift, since a negative shift count is undefined: -1 becomes 0, and 7
    // becomes 2.
    detail = std::clamp(detail, 0, PrimitiveDetails - 1);
    switch (primitive) {
        case Primitive::Box:
            return BuildBox();
        case Primitive::Cylinder:
            return BuildCylinder(Segments(detail));
        case Primitive::Sphere:
            return BuildSphere(detail);
        case Primitive::Quad:
            return BuildQuad();
    }
    return {};
}

}  // namespace engine::render
