#pragma once
// A test behaviour that writes every call it receives into a Journal, and can run an action
// on any of them (destroy something, start a wait, add a component...) to drive the case.
// It is cloneable, so templates and copies of it record too; a copy shares the journal.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "Journal.hpp"
#include "platform/core/Behaviour.hpp"
#include "platform/core/GameObject.hpp"

namespace core_test {

class Recorder : public engine::Cloneable<Recorder, engine::Behaviour> {
public:
    /// Records into `journal` under the object's name (or `label` when it is set).
    explicit Recorder(Journal& journal, std::string label = {}) : journal_(&journal), label_(std::move(label)) {}

    /// Runs `action` right after recording the call named `call` ("awake", "update"...).
    Recorder& on(std::string call, std::function<void(Recorder&)> action) {
        actions_[std::move(call)] = std::move(action);
        return *this;
    }
    /// The name lines are recorded under.
    std::string who() const { return label_.empty() ? gameObject().name() : label_; }

    /// Start order this recorder declares.
    int order = 0;
    int startOrder() const override { return order; }

    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }

protected:
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

private:
    void note(std::string_view call) {
        journal_->record(who(), call);
        if (auto it = actions_.find(std::string(call)); it != actions_.end()) {
            // Copy: the action may replace itself.
            auto action = it->second;
            action(*this);
        }
    }

    Journal* journal_;
    std::string label_;
    std::map<std::string, std::function<void(Recorder&)>> actions_;
};

}  // namespace core_test
