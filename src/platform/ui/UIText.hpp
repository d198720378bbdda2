#pragma once
// A line (or lines) of text drawn in its object's rect. The renderer reads the fields; game
// code writes `text` and `color` directly.

#include <string>
#include <string_view>

#include "platform/core/Color.hpp"
#include "platform/core/Component.hpp"

namespace engine {

/// Where each line sits across a text's rect.
enum class HorizontalAlignment { Left, Center, Right };
/// Where the block of lines sits up and down a text's rect.
enum class VerticalAlignment { Top, Middle, Bottom };

class UIText : public Cloneable<UIText, Component> {
public:
    /// The text, UTF-8; '\n' breaks lines.
    std::string text;
    /// Colour, alpha included.
    Color color{0.0f, 0.0f, 0.0f, 1.0f};
    /// Height of a line, in canvas units.
    float fontSize = 48.0f;
    /// Where lines sit across the rect.
    HorizontalAlignment horizontalAlignment = HorizontalAlignment::Center;
    /// Where the block of lines sits up and down the rect.
    VerticalAlignment verticalAlignment = VerticalAlignment::Middle;
    /// Drawn in the bold face.
    bool bold = false;
    /// The contrast (WCAG ratio) the text keeps against what is drawn behind it: where its
    /// colour alone falls short, the renderer outlines it. 1 or less draws it as it is.
    float minimumContrast = 4.5f;

    /// The code points of UTF-8 `text`; each byte that does not start a well-formed sequence
    /// (stray continuation, overlong form, surrogate, beyond U+10FFFF, cut short) becomes U+FFFD.
    static std::u32string decode(std::string_view text);
};

}  // namespace engine
