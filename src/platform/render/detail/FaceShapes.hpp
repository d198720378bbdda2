#pragma once
// The five emoji faces the game shows after a run ("emoji-sad", "emoji-dizzy",
// "emoji-surprised", "emoji-wink", "emoji-happy"), put together from circles, discs and arcs so
// no emoji font is needed and they scale cleanly.

#include <string_view>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/render/detail/UiPainter.hpp"
#include "platform/ui/UIRect.hpp"

namespace engine::gl {

/// One shape of a face, in drawing order.
struct FacePart {
    UIRect rect;
    ShapeStyle style;
};

class FaceShapes {
public:
    /// The parts of face `sprite` filling `rect` (square, centred), tinted by `tint`; an
    /// unknown face name gives a plain smiling face.
    static std::vector<FacePart> parts(std::string_view sprite, const UIRect& rect, Color tint);
};

}  // namespace engine::gl
