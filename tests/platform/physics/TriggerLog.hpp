#pragma once
// A test behaviour that writes every onTriggerEnter it gets as "receiver<-other" (object
// names) into a shared list, and can run an action right after recording, to destroy or
// deactivate things in the middle of a delivery.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/physics/Collider.hpp"

namespace physics_test {

class TriggerLog : public engine::Cloneable<TriggerLog, engine::Behaviour> {
public:
    explicit TriggerLog(std::vector<std::string>& lines, std::function<void(engine::Collider&)> then = {})
        : lines_(&lines), then_(std::move(then)) {}

    void onTriggerEnter(engine::Collider& other) override {
        lines_->push_back(gameObject().name() + "<-" + other.gameObject().name());
        if (then_) then_(other);
    }

private:
    std::vector<std::string>* lines_;
    std::function<void(engine::Collider&)> then_;
};

}  // namespace physics_test
