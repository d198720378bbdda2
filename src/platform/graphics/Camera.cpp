#include "platform/graphics/Camera.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace engine {

Camera* Camera::main(World& world) {
    for (Camera* camera : world.findObjectsOfType<Camera>()) {
        if (camera->isActiveAndEnabled()) return camera;
    }
    return nullptr;
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // Our camera looks along +Z, GL's along -Z: flip Z after going into camera space.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect > 0.0f ? aspect : 1.0f, nearClip, farClip);
}

}  // namespace engine
