#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace engine::render {

// Unit shapes every scene object is drawn with, sized like the defaults of common engines so scene
// data can use familiar scales: box 1 x 1 x 1 centred; cylinder of diameter 1 and height 2 along
// y, centred; sphere of diameter 1; quad 1 x 1 in the xy plane, its face toward -z.
enum class Primitive { Box, Cylinder, Sphere, Quad };
inline constexpr int PrimitiveCount = 4;

// Every closed shape's triangles run counter-clockwise around their outward normal (by the cross
// product of their edges), so the faces turned away from the camera can be left undrawn.
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<uint16_t> indices;  // triangles
};

// The rounds (cylinder, sphere) come in PrimitiveDetails details, each coarser one with half the
// segments around (and rings from pole to pole) of the one before, for objects drawn small;
// boxes and quads are the same at every detail.
inline constexpr int PrimitiveDetails = 3;
int RoundSegmentsAt(int detail);  // 24, 12, 6
MeshData BuildPrimitive(Primitive primitive, int detail = 0);

}  // namespace engine::render
