#pragma once

#include <glm/vec3.hpp>

namespace engine::physics {

enum class ShapeKind { Box, Sphere, Cylinder };

// One collider of a body, in the body's local frame. Sizes are final (already scaled by the
// caller's transform); shapes are not rotated relative to their body.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 centre{0.0f};
    glm::vec3 size{1.0f};  // box only: full edge lengths, not half extents
    float radius = 0.5f;   // sphere and cylinder
    float height = 1.0f;   // cylinder only: along the local y axis

    static ShapeDesc Box(glm::vec3 size, glm::vec3 centre = glm::vec3(0.0f)) {
        ShapeDesc s;
        s.kind = ShapeKind::Box;
        s.size = size;
        s.centre = centre;
        return s;
    }
    static ShapeDesc Sphere(float radius, glm::vec3 centre = glm::vec3(0.0f)) {
        ShapeDesc s;
        s.kind = ShapeKind::Sphere;
        s.radius = radius;
        s.centre = centre;
        return s;
    }
    static ShapeDesc Cylinder(float radius, float height, glm::vec3 centre = glm::vec3(0.0f)) {
        ShapeDesc s;
        s.kind = ShapeKind::Cylinder;
        s.radius = radius;
        s.height = height;
        s.centre = centre;
        return s;
    }
};

}  // namespace engine::physics
