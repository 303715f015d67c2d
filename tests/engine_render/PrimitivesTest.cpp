#include "engine/render/Primitives.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace engine::render {
namespace {

// The renderer leaves out the faces turned away from the camera, so a triangle wound the wrong
// way round is a hole in the shape; at every detail.
TEST(Primitives, ClosedShapesWindCounterClockwiseAroundTheirOutwardNormals) {
    const struct {
        const char* name;
        Primitive primitive;
    } cases[] = {
        {"box", Primitive::Box}, {"cylinder", Primitive::Cylinder}, {"sphere", Primitive::Sphere}};
    for (const auto& c : cases)
        for (int detail = 0; detail < PrimitiveDetails; ++detail) {
            SCOPED_TRACE(::testing::Message() << c.name << ", detail " << detail);
            const MeshData mesh = BuildPrimitive(c.primitive, detail);
            ASSERT_EQ(mesh.indices.size() % 3, 0u);
            int faces = 0;
            for (size_t i = 0; i < mesh.indices.size(); i += 3) {
                const glm::vec3 a = mesh.positions[mesh.indices[i]];
                const glm::vec3 b = mesh.positions[mesh.indices[i + 1]];
                const glm::vec3 d = mesh.positions[mesh.indices[i + 2]];
                const glm::vec3 turn = glm::cross(b - a, d - a);
                if (glm::length(turn) < 1e-7f)
                    continue;  // the sphere's poles: triangles with no area
                ++faces;
                // Every shape is convex and centred: outward is away from the middle.
                EXPECT_GT(glm::dot(turn, (a + b + d) / 3.0f), 0.0f) << "triangle " << i / 3;
            }
            EXPECT_GT(faces, 10);
        }
}

}  // namespace
}  // namespace engine::render
