#pragma once
// The page indicator under a paged grid: one dot a page, the current one solid and the others
// faint, in the colour of a themed image next to it (so it follows the theme). The dots are
// made as the pages appear, since the grid is built on the screen's first frame.

#include "platform/core/Behaviour.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"

namespace engine {
class UIImage;
}  // namespace engine

namespace quorbel {

class PageDots : public engine::Behaviour {
public:
    /// The object carrying the PagedScrollView.
    engine::Ref<engine::GameObject> view;
    /// The image whose colour the dots take.
    engine::Ref<engine::UIImage> colourFrom;

    static constexpr float dotSize = 26.0f;
    static constexpr float spacing = 50.0f;
    static constexpr float faintAlpha = 0.35f;

    void update() override;

private:
    void makeDots(int count);
};

}  // namespace quorbel
