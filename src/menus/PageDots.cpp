/*
 * Each frame the number of children is compared with the number of pages, and the row of dots is
 * rebuilt only when the two differ; then the dots are recoloured for the current page. The
 * children themselves serve as the list of dots, so nothing else may be parented to this object.
 */
#include "menus/PageDots.hpp"

#include "platform/core/World.hpp"
#include "platform/ui/PagedScrollView.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UIImage.hpp"

namespace quorbel {

void PageDots::update() {
    const auto* pages = view ? view->getComponent<engine::PagedScrollView>() : nullptr;
    if (pages == nullptr) return;
    // One page needs no indicator.
    const int count = pages->pageCount() > 1 ? pages->pageCount() : 0;
    if (static_cast<int>(gameObject().childCount()) != count) makeDots(count);
    const engine::Color colour = colourFrom ? colourFrom->color : engine::Color(1.0f);
    for (int i = 0; i < count; ++i) {
        auto* dot = gameObject().child(static_cast<std::size_t>(i)).getComponent<engine::UIImage>();
        // Only the red, green and blue of the source are taken; alpha alone tells the current page
        // from the others.
        dot->color = engine::Color(glm::vec3(colour), i == pages->currentPage() ? 1.0f : faintAlpha);
    }
}

void PageDots::makeDots(int count) {
    for (std::size_t i = gameObject().childCount(); i > 0; --i) world().destroy(gameObject().child(i - 1));
    // Destroyed objects leave at the end of the frame; the new dots follow them.
    for (int i = 0; i < count; ++i) {
        engine::GameObject& dot = world().createObject("Dot", &gameObject());
        auto& rect = dot.addComponent<engine::RectTransform>();
        rect.setAnchor({0.5f, 0.5f});
        // Centres the row on this object: three dots sit at -50, 0 and 50, four at -75, -25, 25
        // and 75.
        rect.anchoredPosition = {(static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * spacing, 0.0f};
        rect.sizeDelta = {dotSize, dotSize};
        dot.addComponent<engine::UIImage>().sprite = "circle";
    }
}

}  // namespace quorbel
