#pragma once
// The level object: on its first frame it ties the level together — start and end markers on
// the path's ends, the player body at the start, the road mesh built along the path and given
// a collider for the body to rest on.

#include <glm/vec3.hpp>

#include "platform/core/Behaviour.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"

namespace quorbel {

class PathGenerate : public engine::Behaviour {
public:
    /// The level object of the current scene; empty once its scene is gone.
    static inline engine::Ref<PathGenerate> pathGenerate;

    /// World position of the path's last vertex, written at placement.
    glm::vec3 endPointPostion{0.0f};
    /// The player body, set by the level controller while the scene is created.
    engine::Ref<engine::GameObject> player;
    /// Start marker; its child 1 marks where the body starts. (Named startMarker: a C++ field
    /// can't share its name with the start() hook.)
    engine::Ref<engine::GameObject> startMarker;
    /// End marker.
    engine::Ref<engine::GameObject> end;
    /// The object that shows the road and gets its collider.
    engine::Ref<engine::GameObject> roadMesh;

    /// Placement runs before every other first-frame step: the player measures the road from it.
    int startOrder() const override { return -100; }
    void start() override;

private:
    void buildRoad();
};

}  // namespace quorbel
