/*
 * Copies vectors and quaternions component by component between the two libraries, changing no
 * axes or units, so only the argument order differs.
 */
#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

// Conversions between the engine's GLM types and Bullet's; only physics sources include this.
namespace engine::physics {

inline btVector3 ToBullet(glm::vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBullet(glm::quat q) {
    // Bullet takes w last, GLM's constructor takes it first: the identity is (0, 0, 0, 1) here and
    // (1, 0, 0, 0) in ToGlm.
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline btTransform ToBullet(glm::vec3 position, glm::quat rotation) {
    // Bullet stores the rotation as a matrix and divides by the quaternion's squared length to
    // build it, so an all-zero rotation must not get here.
    return btTransform(ToBullet(rotation), ToBullet(position));
}

inline glm::vec3 ToGlm(const btVector3& v) {
    // btScalar is double in a double-precision build of Bullet; the casts make that narrowing
    // explicit.
    return glm::vec3(float(v.x()), float(v.y()), float(v.z()));
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}

}  // namespace engine::physics
