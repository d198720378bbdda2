#pragma once
// A physics stage that does no physics: it records in the journal when the frame runs it and
// with how much time, so tests can place the physics stage in the frame order.

#include <string>
#include <vector>

#include "Journal.hpp"
#include "platform/core/PhysicsStage.hpp"

namespace core_test {

class RecordingPhysics : public engine::PhysicsStage {
public:
    explicit RecordingPhysics(Journal& journal, std::vector<float>* steps = nullptr)
        : journal_(journal), steps_(steps) {}

    void step(float seconds) override {
        journal_.record("physics", "step");
        if (steps_ != nullptr) steps_->push_back(seconds);
    }

private:
    Journal& journal_;
    std::vector<float>* steps_;
};

}  // namespace core_test
