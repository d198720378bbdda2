#pragma once
// A fresh headless world per test with the graphics and effects readers registered against its
// own material library (skins and the trail and particle tests here read effects entries), the log kept off stderr, and a helper to run frames as the game does.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Resources.hpp"
#include "platform/core/World.hpp"
#include "platform/effects/EffectsComponentReaders.hpp"
#include "platform/graphics/GraphicsComponentReaders.hpp"
#include "platform/graphics/MaterialLibrary.hpp"

namespace graphics_test {

/// One headless frame, as the game runs them.
inline constexpr float frameSeconds = 1.0f / 60.0f;

class GraphicsFixture : public ::testing::Test {
protected:
    explicit GraphicsFixture(engine::WorldSettings settings = {}) : world(settings) {
        world.log().setSink({});
        world.provide(materials);
        engine::registerGraphicsComponents(world.resources(), *materials);
        engine::registerEffectsComponents(world.resources(), *materials);
    }

    /// Runs `count` headless frames.
    void frames(int count = 1) {
        for (int i = 0; i < count; ++i) world.runFrame(frameSeconds);
    }

    std::shared_ptr<engine::MaterialLibrary> materials = std::make_shared<engine::MaterialLibrary>();
    engine::World world;
};

}  // namespace graphics_test
