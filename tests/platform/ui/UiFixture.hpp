#pragma once
// A fresh headless world per test with a quiet log, frames of 1/60 s, and helpers that build
// UI objects the way scene builders do.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UIButton.hpp"

namespace ui_test {

inline constexpr float frameSeconds = 1.0f / 60.0f;

class UiFixture : public ::testing::Test {
protected:
    UiFixture() { world.log().setSink({}); }

    /// Runs `count` headless frames.
    void frames(int count = 1) {
        for (int i = 0; i < count; ++i) world.runFrame(frameSeconds);
    }
    /// A root canvas at the reference resolution.
    engine::Canvas& canvas(const std::string& name = "Canvas") {
        return world.createObject(name).addComponent<engine::Canvas>();
    }
    /// A fixed-size rect placed from an anchor point of its parent (pivot at its centre).
    engine::GameObject& rect(const std::string& name, engine::GameObject& parent, glm::vec2 anchor,
                             glm::vec2 position, glm::vec2 size) {
        engine::GameObject& o = world.createObject(name, &parent);
        auto& r = o.addComponent<engine::RectTransform>();
        r.setAnchor(anchor);
        r.anchoredPosition = position;
        r.sizeDelta = size;
        return o;
    }
    /// A button in such a rect.
    engine::UIButton& button(const std::string& name, engine::GameObject& parent, glm::vec2 position, glm::vec2 size) {
        return rect(name, parent, {0.5f, 0.5f}, position, size).addComponent<engine::UIButton>();
    }

    engine::World world;
};

}  // namespace ui_test
