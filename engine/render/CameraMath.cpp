#include "engine/render/CameraMath.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::render {

glm::mat4 ViewMatrix(const glm::vec3& position, const glm::quat& rotation) {
    // The inverse of the camera's rigid pose; no axis is flipped because view space stays
    // left-handed and the projection below is the left-handed one.
    const glm::mat4 inverseRotation = glm::mat4_cast(glm::conjugate(glm::normalize(rotation)));
    return glm::translate(inverseRotation, -position);
}

glm::mat4 Projection(float verticalFovDeg, float aspect, float nearPlane, float farPlane) {
    return glm::perspectiveLH_NO(glm::radians(verticalFovDeg), aspect, nearPlane, farPlane);
}

glm::vec3 WorldToScreen(const glm::vec3& point, const glm::vec3& cameraPos,
                        const glm::quat& cameraRot, float fovDeg, float nearPlane, float farPlane,
                        float screenW, float screenH) {
    const glm::vec3 view = glm::vec3(ViewMatrix(cameraPos, cameraRot) * glm::vec4(point, 1.0f));
    const glm::vec4 clip =
        Projection(fovDeg, screenW / screenH, nearPlane, farPlane) * glm::vec4(view, 1.0f);
    // A point exactly in the camera's plane has no projection; keep the result finite.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    return {(ndc.x * 0.5f + 0.5f) * screenW, (ndc.y * 0.5f + 0.5f) * screenH, view.z};
}

glm::vec3 ScreenToWorld(const glm::vec3& screenPoint, const glm::vec3& cameraPos,
                        const glm::quat& cameraRot, float fovDeg, float /*nearPlane*/,
                        float /*farPlane*/, float screenW, float screenH) {
    const float halfHeight = std::tan(glm::radians(fovDeg) * 0.5f) * screenPoint.z;
    const float halfWidth = halfHeight * screenW / screenH;
    const glm::vec2 ndc{screenPoint.x / screenW * 2.0f - 1.0f,
                        screenPoint.y / screenH * 2.0f - 1.0f};
    const glm::vec3 view{ndc.x * halfWidth, ndc.y * halfHeight, screenPoint.z};
    return cameraPos + glm::normalize(cameraRot) * view;
}

}  // namespace engine::render
