#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine::render {

// The one vertex layout of the batch. Lit geometry is stored already in world space (the batch
// transforms on the CPU so objects with different matrices share a draw call).
// `extra` is the emission colour for lit geometry; for flat geometry it carries the shape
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
enum VertexAttribute { AttribPosition = 0, AttribNormal, AttribColor, AttribExtra, AttribUv };

}  // namespace engine::render
