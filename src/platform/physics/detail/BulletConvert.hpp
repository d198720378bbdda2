#pragma once
// Private to the physics module: include from its .cpp files only (it brings in Bullet).
// Conversions between the engine's GLM values and Bullet's.

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

inline btVector3 toBullet(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBullet(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform toBullet(glm::vec3 position, glm::quat rotation) {
    return btTransform(toBullet(rotation), toBullet(position));
}

}  // namespace engine
