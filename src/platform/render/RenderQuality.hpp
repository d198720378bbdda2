#pragma once

namespace engine {

/// How much a renderer draws beyond what is played.
enum class RenderQuality {
    /// Everything: the sky gradient, blob shadows, detail meshes (scenery).
    Full,
    /// No detail meshes and no blob shadows.
    Reduced,
    /// Reduced, and the sky is the camera's background alone.
    Low,
};

}  // namespace engine
