#pragma once
// Draws an AdOverlay with the UI's painter and glyphs: the banner strip, the interstitial's
// page with its countdown or close button, the video's page with its progress bar.

#include <glm/vec2.hpp>

namespace engine {
class AdOverlay;
}

namespace engine::gl {

class TextAtlas;
class UiPainter;

class AdOverlayPainter {
public:
    /// Adds the overlay's shapes and texts for a picture of `viewport` pixels to `painter`.
    static void paint(const AdOverlay& overlay, glm::ivec2 viewport, UiPainter& painter, const TextAtlas& atlas);
};

}  // namespace engine::gl
