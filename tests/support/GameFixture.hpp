#pragma once
// A whole headless game on a temporary data directory, started the way the executable starts
// it. Log lines are kept (not printed) so tests can read them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <chrono>
#include <thread>

#include "session/GameSession.hpp"
#include "platform/core/World.hpp"
#include "platform/remote/RemoteDatabase.hpp"
#include "platform/store/PreferencesStore.hpp"
#include "support/TempDir.hpp"

namespace test_support {

class GameFixture : public ::testing::Test {
protected:
    /// Starts a game with `settings` (data dir and assets filled in when empty).
    void startGame(quorbel::SessionSettings settings = {}) {
        session_.reset();
        if (settings.dataDir.empty()) settings.dataDir = data_.path();
        if (settings.assetsDir.empty()) settings.assetsDir = QUORBEL_SOURCE_DIR "/assets";
        settings.logToStderr = false;
        quorbel::GameSession::Failure failure{};
        std::string message;
        session_ = quorbel::GameSession::open(settings, failure, message);
        ASSERT_NE(session_, nullptr) << message;
        ASSERT_TRUE(session_->start()) << session_->world().lastSceneError();
    }
    /// Ends the running game, closing its store.
    void stopGame() { session_.reset(); }

    /// Runs frames until `done` holds, at most `limit` frames; true when it held. Frames are
    /// spaced by a millisecond of real time so loopback servers get to answer.
    bool runUntil(const std::function<bool()>& done, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            session_->runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    /// Runs frames until no remote read is in flight and no completion is queued.
    bool settle() {
        auto* remote = world().service<engine::RemoteDatabase>();
        session_->runFrames(2);  // readiness completes on the next frame, then reads start
        return runUntil([&] { return remote->inFlight() == 0 && world().queue().size() == 0; });
    }

    engine::World& world() { return session_->world(); }
    engine::PreferencesStore& store() { return session_->store(); }
    const std::filesystem::path& dataDir() const { return data_.path(); }

    TempDir data_{"game"};
    std::unique_ptr<quorbel::GameSession> session_;
};

}  // namespace test_support
