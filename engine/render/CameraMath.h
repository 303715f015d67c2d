#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

// Camera conventions, shared by drawing and by every screen/world conversion:
//
// - The world is left-handed: x right, y up, z forward. A camera whose rotation is the identity
//   sits looking along +z with +y up and +x to its right.
// - Rotations are plain GLM quaternions; they rotate the camera's local axes into the world.
// - The view matrix keeps that left-handed frame (view-space z is the distance in front of the
//   camera); the projection maps it to GL clip space (x right, y up, depth -1..1 near to far).
// - Screen points are in logical pixels (see Letterbox.h): x right, y up, origin bottom-left,
//   1080 x 1920 unless given otherwise. A screen point's z is its depth: the distance along the
//   camera's forward axis in world units, not the distance to the camera position.
// - The field of view is vertical, in degrees.
namespace engine::render {

glm::mat4 ViewMatrix(const glm::vec3& position, const glm::quat& rotation);

glm::mat4 Projection(float verticalFovDeg, float aspect, float nearPlane, float farPlane);

glm::vec3 WorldToScreen(const glm::vec3& point, const glm::vec3& cameraPos,
                        const glm::quat& cameraRot, float fovDeg, float nearPlane, float farPlane,
                        float screenW = 1080.0f, float screenH = 1920.0f);

// The inverse of WorldToScreen: screenPoint.z is the depth in front of the camera. The near and
// far planes do not change the result; they are taken so both calls read alike.
glm::vec3 ScreenToWorld(const glm::vec3& screenPoint, const glm::vec3& cameraPos,
                        const glm::quat& cameraRot, float fovDeg, float nearPlane, float farPlane,
                        float screenW = 1080.0f, float screenH = 1920.0f);

}  // namespace engine::render
