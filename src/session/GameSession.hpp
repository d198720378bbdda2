#pragma once
// One running game: a world with every service the game needs (preferences store, remote
// database client, ad network, device), the scene builders, and the launcher scene loaded.
// The windowed app, the headless app, tests and tools all start the game through here.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/TestAdNetwork.hpp"
#include "platform/remote/RemoteSettings.hpp"

namespace engine {
class World;
class Device;
class PreferencesStore;
class RemoteDatabase;
}  // namespace engine

namespace quorbel {

struct SessionSettings {
    /// Where the store lives; empty: the user's data directory.
    std::filesystem::path dataDir;
    /// Remote database base URL; empty: the database shipped in the assets (file://).
    std::string databaseUrl;
    /// The game's content folder; empty: `../share/quorbel` beside the running executable.
    std::filesystem::path assetsDir;
    std::uint64_t seed = 0;
    /// Network reachability to report; nullopt asks the system.
    std::optional<bool> network;
    engine::RemoteSettings remote;
    /// How the desktop test ad network fills and what its simulated viewer does.
    engine::TestAdSettings ads;
    /// No sound this run, whatever the switches say (--mute).
    bool mute = false;
    /// No screen shake, white flash, widening view or sparks (--reduce-motion).
    bool reducedMotion = false;
    /// A challenge link to open on the home screen's first visit (`quorbel URL`).
    std::string challengeLink;
    /// Today for the daily level, yyyymmdd (--date); 0 reads the local calendar.
    int date = 0;
    /// Whether log lines also go to stderr.
    bool logToStderr = true;
};

class GameSession {
public:
    /// How a session can fail to open.
    enum class Failure { None, StoreLocked, StoreUnusable, NoContent };

    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Makes the world and its services; nullptr with `failure` and `message` set when the
    /// content folder can't be found or the store can't be opened.
    [[nodiscard]] static std::unique_ptr<GameSession> open(const SessionSettings& settings, Failure& failure, std::string& message);

    /// Checks the content every scene will load, loads the first scene and brings a stored
    /// level number with no scene back into range. False, with one line in startError() (the
    /// caller's to say), when the content is bad or the first scene can't be built.
    bool start();
    const std::string& startError() const { return startError_; }
    /// Runs `count` headless frames of 1/60 s.
    void runFrames(int count);

    engine::World& world() { return *world_; }
    engine::Device& device() { return *device_; }
    engine::TestAdNetwork& ads() { return *ads_; }
    engine::PreferencesStore& store() { return *store_; }
    const SessionSettings& settings() const { return settings_; }

    /// Seconds in one headless frame.
    static constexpr float frameSeconds = 1.0f / 60.0f;
    /// The file:// URL of the database shipped in `assetsDir`.
    static std::string shippedDatabaseUrl(const std::filesystem::path& assetsDir);

private:
    GameSession() = default;

    void bringStoredLevelIntoRange();

    SessionSettings settings_;
    std::string startError_;
    std::unique_ptr<engine::World> world_;
    std::shared_ptr<engine::PreferencesStore> store_;
    std::shared_ptr<engine::RemoteDatabase> remote_;
    std::shared_ptr<engine::TestAdNetwork> ads_;
    std::shared_ptr<engine::Device> device_;
};

}  // namespace quorbel
