#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine::render {

// The vertex layout of the flat batch (glyphs and screen shapes, stored already transformed).
// Lit geometry uses the same locations for its mesh (position, normal) and, at AttribSlot, which
// of a draw's objects a vertex belongs to (InstanceBatch.h).
// For flat geometry `extra` carries the shape
// parameters (kind, fill method, fill amount, ring inner radius) that ShaderSources.h reads.
// `uv` is the atlas coordinate for glyphs and the -1..1 position inside a screen rectangle.
struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
    glm::vec4 extra;
    glm::vec2 uv;
};

// Attribute locations, fixed in every shader with layout(location = N).
enum VertexAttribute {
    AttribPosition = 0,
    AttribNormal,
    AttribColor,
    AttribExtra,
    AttribUv,
    AttribSlot,
};

}  // namespace engine::render
