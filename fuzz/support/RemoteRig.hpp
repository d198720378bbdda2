#pragma once
// The game's remote configuration fetch with real parts around it: a preferences store on a
// scratch directory, the remote database client reading a file:// database in another one,
// and the RemoteConfiguration that GameManager runs. A fuzz input becomes the body the client
// reads; the store then shows what the game kept of it.
//
// The store is reset to known values before each fetch. Flags are put at 5, a value no write
// of the game produces, so a flag the fetch left alone is told apart from one it wrote.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Log.hpp"
#include "platform/core/MainThreadQueue.hpp"
#include "platform/remote/ReadResult.hpp"
#include "support/ScratchDir.hpp"

namespace engine {
class Device;
class PreferencesStore;
class RemoteDatabase;
}  // namespace engine

namespace quorbel {
class GamePreferences;
}

namespace quorbel_fuzz {

class RemoteRig {
public:
    /// What resetStore() puts under "colors" and "appConfig".
    static constexpr std::string_view storedColors = "[{\"background\": \"#010203\"}]";
    static constexpr std::string_view storedAppConfig = "stored before the fetch";
    /// What resetStore() puts under "versionCode", the counters and the three flags.
    static constexpr int storedVersion = 7;
    static constexpr int storedCounterStart = 11;
    static constexpr int storedCounterMatch = 12;
    static constexpr int storedCounterEnd = 13;
    static constexpr int storedFlag = 5;

    /// Opens the store and points the client at an empty database, both in a scratch directory.
    RemoteRig();
    /// Drops completions still queued, then closes the client and the store.
    ~RemoteRig();
    RemoteRig(const RemoteRig&) = delete;
    RemoteRig& operator=(const RemoteRig&) = delete;

    /// The one rig of this process (the store's lock allows one per data directory).
    static RemoteRig& instance();

    /// Puts the known values back in the store.
    void resetStore();
    /// Makes `body` the database's value at `path` ("colors" or "app_config").
    void serve(std::string_view path, std::string_view body);
    /// One read of `path` by the client, run to its end; the result as the client hands it on.
    engine::ReadResult read(std::string_view path);
    /// One remote configuration fetch (both reads), run to its end.
    void fetch();

    /// The store the fetch writes to.
    engine::PreferencesStore& store() { return *store_; }
    /// The game's persisted values on that store.
    quorbel::GamePreferences& preferences() { return *preferences_; }
    /// Where the store, the client and the game log (kept, not printed).
    engine::Log& log() { return log_; }

private:
    void settle();

    ScratchDir scratch_{"remote"};
    engine::Log log_;
    engine::MainThreadQueue queue_;
    std::shared_ptr<engine::PreferencesStore> store_;
    std::shared_ptr<quorbel::GamePreferences> preferences_;
    std::shared_ptr<engine::RemoteDatabase> database_;
    std::shared_ptr<engine::Device> device_;
    std::string databaseUrl_;
};

}  // namespace quorbel_fuzz
