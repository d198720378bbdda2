// Completions posted from other threads run on the main thread at the start of the next frame,
// in posting order; what a completion posts waits for the frame after.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "WorldFixture.hpp"
#include "platform/core/MainThreadQueue.hpp"

namespace {

using core_test::Recorder;
using core_test::WorldFixture;
using ::testing::ElementsAre;

// Checks the queue in two settings. Inside a world, a completion posted by a worker during frame 1
// must show up in the journal ahead of the updates of frame 2. On its own, the queue is driven by
// `post`, `runPending`, `size` and `clear`, where `runPending` returns how many tasks it ran.
class MainThreadQueueTest : public WorldFixture {};

TEST_F(MainThreadQueueTest, CompletionFromAnotherThreadRunsAtTheStartOfTheNextFrame) {
    const auto mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    recorded("a").on("update", [&](Recorder&) {
        if (world.time().frameCount() != 1) return;
        std::thread worker([&] {
            world.queue().post([&] {
                ranOn = std::this_thread::get_id();
                journal.record("completion", "run");
            });
        });
        // Joining inside the update means the post is complete before frame 1 goes on, so the
        // completion has to land in frame 2 on every run.
        worker.join();
    });
    frames(2);
    EXPECT_THAT(journal.lines(), ElementsAre("f0 a.awake", "f0 a.onEnable", "f1 a.start", "f1 a.update",
                                             "f1 a.lateUpdate", "f2 completion.run", "f2 a.update",
                                             "f2 a.lateUpdate"));
    EXPECT_EQ(ranOn, mainThread);
}

TEST(MainThreadQueue, ManyThreadsPostingKeepEachThreadsOrderAndLoseNothing) {
    engine::MainThreadQueue queue;
    constexpr int threads = 8;
    constexpr int perThread = 500;
    // Sized before the workers start, so the references they take stay valid. The tasks run on the
    // thread that calls `runPending`, so pushing into these lists needs no lock.
    std::vector<std::vector<int>> seen(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            auto& mine = seen[static_cast<std::size_t>(t)];
            for (int i = 0; i < perThread; ++i) queue.post([&mine, i] { mine.push_back(i); });
        });
    }
    // 8 threads times 500 posts is 4000 tasks. The loop below ends only when that many have run.
    constexpr std::size_t total = threads * perThread;
    std::size_t ran = 0;
    // Run while the workers are still posting, as frames would.
    while (ran < total) ran += queue.runPending();
    for (auto& w : workers) w.join();
    EXPECT_EQ(ran, total);
    EXPECT_EQ(queue.size(), 0u);
    for (const auto& one : seen) {
        ASSERT_EQ(one.size(), static_cast<std::size_t>(perThread));
        for (int i = 0; i < perThread; ++i) EXPECT_EQ(one[static_cast<std::size_t>(i)], i);
    }
}

TEST(MainThreadQueue, WhatATaskPostsWaitsForTheNextRunAndClearDropsTasks) {
    engine::MainThreadQueue queue;
    std::vector<int> order;
    queue.post([&] {
        order.push_back(1);
        queue.post([&] { order.push_back(3); });
    });
    queue.post([&] { order.push_back(2); });
    // Returns 2 and not 3: the task posted from inside the first one is left in the queue, and
    // `size` then reports it.
    EXPECT_EQ(queue.runPending(), 2u);
    EXPECT_THAT(order, ElementsAre(1, 2));
    EXPECT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue.runPending(), 1u);
    EXPECT_THAT(order, ElementsAre(1, 2, 3));

    queue.post([&] { order.push_back(4); });
    queue.clear();
    EXPECT_EQ(queue.runPending(), 0u);
    EXPECT_THAT(order, ElementsAre(1, 2, 3));
}

TEST(MainThreadQueue, TasksLeftWhenAWorldEndsNeverRun) {
    bool ran = false;
    {
        engine::World world;
        // No frame runs in this world, so the task could only run while the world is being
        // destroyed, and it must not.
        world.queue().post([&] { ran = true; });
    }
    EXPECT_FALSE(ran);
}

}  // namespace
