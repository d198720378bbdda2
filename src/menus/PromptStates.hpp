#pragma once
// Shows each prompt panel while its animator is in one of the panel's states, so triggers on
// the animator are all it takes to open and close the prompts. Sits on the animator's object,
// which stays active while the panels come and go.

#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"

namespace engine {
class Animator;
}

namespace quorbel {

class PromptStates : public engine::Behaviour {
public:
    /// The animator whose state decides; the one on this object when empty.
    engine::Ref<engine::Animator> animator;

    /// Shows `panel` exactly while the animator is in one of `states`.
    void showIn(engine::GameObject& panel, std::vector<std::string> states);
    /// Brings every panel in line with the animator's state now.
    void refresh();

    /// The panels follow the animator on every frame.
    void start() override { refresh(); }
    void update() override { refresh(); }
    void lateUpdate() override { refresh(); }

private:
    struct Panel {
        engine::Ref<engine::GameObject> object;
        std::vector<std::string> states;
    };
    std::vector<Panel> panels_;
};

}  // namespace quorbel
