/*
 * Writes one log line with the path's segment count, or nothing when no path is set.
 */
#include "level/GetPathPoint.hpp"

#include <string>

#include "platform/core/World.hpp"
#include "platform/path/BezierPathComponent.hpp"

namespace quorbel {

void GetPathPoint::start() {
    if (!pathCreator) return;
    world().log().info("<>><> " + std::to_string(pathCreator->segmentCount()));
}

}  // namespace quorbel
