#pragma once
// A diagnostic: on its first frame logs how many Bézier segments the level's path has.

#include "platform/core/Behaviour.hpp"
#include "platform/core/Ref.hpp"

namespace engine {
class BezierPathComponent;
}

namespace quorbel {

class GetPathPoint : public engine::Behaviour {
public:
    /// The path to report on.
    engine::Ref<engine::BezierPathComponent> pathCreator;

    void start() override;
};

}  // namespace quorbel
