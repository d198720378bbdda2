/*
 * Each refresh looks up the animator's current state in every panel's list and shows or hides the
 * panel to match; a panel added with showIn changes only at the next refresh.
 */
#include "menus/PromptStates.hpp"

#include <algorithm>

#include "platform/ui/Animator.hpp"

namespace quorbel {

void PromptStates::showIn(engine::GameObject& panel, std::vector<std::string> states) {
    panels_.push_back(Panel{&panel, std::move(states)});
}

void PromptStates::refresh() {
    const engine::Animator* a = animator ? animator.get() : gameObject().getComponent<engine::Animator>();
    const std::string state = a != nullptr ? a->currentState() : std::string();
    for (const Panel& p : panels_) {
        if (!p.object) continue;
        const bool shown = std::find(p.states.begin(), p.states.end(), state) != p.states.end();
        // Calls setActive only on a real change, since refresh runs repeatedly.
        if (p.object->activeSelf() != shown) p.object->setActive(shown);
    }
}

}  // namespace quorbel
