#pragma once
// A fresh headless world per test, a journal for recording behaviours and a few helpers to
// run frames. The log stays quiet on stderr; tests read its kept lines instead.

#include <gtest/gtest.h>

#include <string>

#include "Journal.hpp"
#include "Recorder.hpp"
#include "platform/core/World.hpp"

namespace core_test {

/// One headless frame, as the game runs them.
inline constexpr float frameSeconds = 1.0f / 60.0f;

class WorldFixture : public ::testing::Test {
protected:
    WorldFixture() { world.log().setSink({}); }

    /// Runs `count` headless frames.
    void frames(int count = 1) {
        for (int i = 0; i < count; ++i) world.runFrame(frameSeconds);
    }
    /// A new root object with a recorder on it.
    Recorder& recorded(const std::string& name, engine::GameObject* parent = nullptr) {
        return world.createObject(name, parent).addComponent<Recorder>(journal);
    }

    // Declared first so it outlives the world, whose end still calls onDisable/onDestroy.
    Journal journal;
    engine::World world;
};

}  // namespace core_test
