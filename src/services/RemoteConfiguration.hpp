#pragma once
// The remote configuration fetch of one GameManager: readiness check, then the reads of
// "colors" and "app_config", each result written to the store. The fetch owns what it needs
// (store, client, device) by shared ownership and reaches its GameManager only through a
// handle, because a duplicate GameManager's object is gone before its results arrive and
// its results must still be stored.

#include <memory>
#include <string>

#include "platform/core/Ref.hpp"
#include "platform/remote/DependencyStatus.hpp"

namespace engine {
class Device;
class Log;
class RemoteDatabase;
struct ReadResult;
}  // namespace engine

namespace quorbel {

class GameManager;
class GamePreferences;

class RemoteConfiguration : public std::enable_shared_from_this<RemoteConfiguration> {
public:
    struct Services {
        std::shared_ptr<GamePreferences> preferences;
        std::shared_ptr<engine::RemoteDatabase> database;
        std::shared_ptr<engine::Device> device;
        engine::Log* log = nullptr;
        /// The configured database base URL (a build setting or its override).
        std::string databaseUrl;
    };

    RemoteConfiguration(Services services, engine::Ref<GameManager> owner);

    /// Starts the readiness check of the database InitializeFirebase() will point the client
    /// at; its result arrives between frames.
    void conncet();
    /// Points the client at the database, then reads both values or goes the offline way.
    void InitializeFirebase();
    /// The offline way: the stored theme list stays in force.
    void checkOffline();
    /// True when the device reports any network reachability.
    bool CheckInternetConnection() const;

private:
    /// The database the game reads: the app's own options win over the build's URL when they
    /// carry one.
    std::string databaseUrl(const engine::RemoteDatabase& db) const;
    void onReadiness(engine::DependencyStatus status);
    void onColors(const engine::ReadResult& result);
    void onAppConfig(const engine::ReadResult& result);
    void applyAppConfig(const std::string& text);

    Services services_;
    // Weak: completions held by the client own this object, so a strong reference back would
    // keep a client with a read that never finishes alive for ever.
    std::weak_ptr<engine::RemoteDatabase> database_;
    engine::Ref<GameManager> owner_;
};

}  // namespace quorbel
