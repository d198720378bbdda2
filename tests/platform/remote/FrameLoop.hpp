#pragma once
// Drives a RemoteDatabase the way the game's frame loop does: poll, then run the queued
// completions, with a short sleep standing in for the rest of the frame.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>

#include "platform/core/MainThreadQueue.hpp"
#include "platform/remote/RemoteDatabase.hpp"

class FrameLoop {
public:
    FrameLoop(engine::RemoteDatabase& db, engine::MainThreadQueue& queue) : db_(db), queue_(queue) {}

    /// One frame.
    void frame() {
        db_.poll();
        queue_.runPending();
    }

    /// Runs frames until `finished()` holds (checked after each frame) or a generous guard
    /// runs out, so a broken client fails the test instead of hanging it. Returns frames run.
    int runUntil(const std::function<bool()>& finished) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int frames = 0;
        while (!finished() && std::chrono::steady_clock::now() < giveUp) {
            frame();
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return frames;
    }

    /// Reads `path` and runs frames until it completes. Fails the test when the completion
    /// runs inside read(), never comes, or comes more than once.
    engine::ReadResult read(std::string_view path) {
        auto calls = std::make_shared<int>(0);
        auto result = std::make_shared<engine::ReadResult>();
        db_.read(path, [calls, result](const engine::ReadResult& got) {
            ++*calls;
            *result = got;
        });
        EXPECT_EQ(*calls, 0) << "completion ran inside read()";
        runUntil([&] { return *calls > 0; });
        EXPECT_EQ(*calls, 1) << "no completion for " << path;
        for (int i = 0; i < 3; ++i) frame();
        EXPECT_EQ(*calls, 1) << "completion ran more than once";
        EXPECT_EQ(db_.inFlight(), 0u);
        return *result;
    }

private:
    engine::RemoteDatabase& db_;
    engine::MainThreadQueue& queue_;
};
