#pragma once

#include <string>

// GLSL ES 3.00 sources of the two programs. Attribute locations match Vertex.h.
namespace engine::render::shaders {

// Lit geometry: the mesh's own position and normal per vertex, and the slot of the object it
// belongs to; the model matrix, colour and emission per object in uObjects (InstanceBatch.h),
// OBJECTS of them, defined ahead of this text (LitVertexSource). The light is worked out per
// vertex (Lambert with one directional light and a flat ambient term; emission on top, so a
// glowing object stays bright on its dark side): the shapes are flat faces and smooth rounds of
// a few dozen segments, where that looks the same as per pixel, and a software renderer spends
// most of a frame on the work done per pixel.
inline constexpr const char* LitVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 5) in float aSlot;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
// Per object: the model matrix's four columns, the colour, the emission.
uniform vec4 uObjects[OBJECTS * 6];
out vec4 vColor;
void main() {
    int base = int(aSlot) * 6;
    mat4 model = mat4(uObjects[base], uObjects[base + 1], uObjects[base + 2], uObjects[base + 3]);
    vec4 color = uObjects[base + 4];
    vec3 emission = uObjects[base + 5].rgb;
    // Normals go through the cofactor matrix: the inverse transpose up to scale, but finite
    // for a model that flattens an axis to zero (a flattened object still shows a face).
    mat3 m = mat3(model);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    if (dot(m[0], cofactor[0]) < 0.0) cofactor = -cofactor;
    vec3 normal = cofactor * aNormal;
    float length2 = dot(normal, normal);
    normal = length2 > 0.0 ? normal * inversesqrt(length2) : normal;
    float diffuse = max(dot(normal, -uLightDirection), 0.0);
    vColor = vec4(color.rgb * (uAmbient + uLightColor * diffuse) + emission, color.a);
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// The lit vertex program for draws of `objects` objects.
inline std::string LitVertexSource(int objects) {
    return "#version 300 es\n#define OBJECTS " + std::to_string(objects) + LitVertexBody;
}

inline constexpr const char* LitFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

inline constexpr const char* FlatVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aExtra;
layout(location = 4) in vec2 aUv;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec4 vShape;
out vec2 vUv;
void main() {
    vColor = aColor;
    vShape = aExtra;
    vUv = aUv;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Unlit glyphs and screen shapes in one program so text and UI batch together.
// vShape: x = kind (0 glyph, 1 rectangle, 2 circle, 3 ring), y = fill method (0 horizontal,
// 1 vertical, 2 radial), z = fill amount, w = the ring's inner radius as a fraction of the outer.
// For shapes vUv runs -1..1 across the rectangle, so the fill follows the rectangle's rotation.
inline constexpr const char* FlatFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec4 vShape;
in vec2 vUv;
uniform sampler2D uAtlas;
out vec4 fragColor;
const float TwoPi = 6.2831853;

float FillCoverage(vec2 p) {
    if (vShape.y < 0.5) return step(p.x * 0.5 + 0.5, vShape.z);
    if (vShape.y < 1.5) return step(p.y * 0.5 + 0.5, vShape.z);
    // Radial: from the top, clockwise, like a clock hand.
    float angle = atan(p.x, p.y);
    if (angle < 0.0) angle += TwoPi;
    return vShape.z >= 1.0 ? 1.0 : step(angle / TwoPi, vShape.z);
}

float ShapeCoverage(float radius, float edge) {
    if (vShape.x < 1.5) return 1.0;
    float outer = 1.0 - smoothstep(1.0 - edge, 1.0, radius);
    if (vShape.x < 2.5) return outer;
    return outer * smoothstep(vShape.w - edge, vShape.w, radius);
}

void main() {
    // Sampled and differentiated before any branch: derivatives are only defined in uniform
    // control flow.
    float glyph = texture(uAtlas, vUv).r;
    float radius = length(vUv);
    float edge = max(fwidth(radius), 1e-4);
    float coverage = vShape.x < 0.5 ? glyph : ShapeCoverage(radius, edge) * FillCoverage(vUv);
    float alpha = vColor.a * coverage;
    // Transparent texels must not write depth, or a glyph's empty corners would hide 3D text
    // behind it. (The renderer skips whole shapes of a colour below the same alpha.)
    if (alpha < 0.004) discard;
    fragColor = vec4(vColor.rgb, alpha);
}
)";

}  // namespace engine::render::shaders
