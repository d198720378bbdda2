// Multicast events: handlers run in attach order; one attached during a raise waits for the
// next raise.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Event.hpp"

namespace {

using ::testing::ElementsAre;

TEST(Event, RunsHandlersInAttachOrderAndLateOnesFromTheNextRaise) {
    engine::Event<const std::string&> closed;
    std::vector<std::string> got;
    closed.attach([&](const std::string& unit) { got.push_back("first " + unit); });
    closed.attach([&](const std::string& unit) {
        got.push_back("second " + unit);
        if (closed.handlerCount() == 2) closed.attach([&](const std::string& u) { got.push_back("late " + u); });
    });
    closed.raise("banner");
    EXPECT_THAT(got, ElementsAre("first banner", "second banner"));
    closed.raise("video");
    EXPECT_THAT(got, ElementsAre("first banner", "second banner", "first video", "second video", "late video"));
}

}  // namespace
