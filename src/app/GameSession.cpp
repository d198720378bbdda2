/*
 * Builds a running game in a fixed order: settings are completed, the world is made, the store is
 * opened, and the other services, component readers and scenes are registered with the world.
 * Opening the store is the one step that reports a failure to the caller. The session keeps shared
 * pointers to the services while the world's pollers use some of them through raw pointers, so the
 * session must outlive the world's last frame. start comes after open and before runFrames.
 */
#include "app/GameSession.hpp"

#include "platform/ads/TestAdNetwork.hpp"
#include "platform/core/Resources.hpp"
#include "platform/core/World.hpp"
#include "platform/device/Device.hpp"
#include "platform/effects/EffectsComponentReaders.hpp"
#include "platform/graphics/GraphicsComponentReaders.hpp"
#include "platform/graphics/Material.hpp"
#include "platform/graphics/MaterialLibrary.hpp"
#include "platform/physics/PhysicsComponentReaders.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/remote/RemoteDatabase.hpp"
#include "platform/store/DataDirectory.hpp"
#include "platform/store/PreferencesStore.hpp"
#include "quorbel/BuildSettings.hpp"
#include "scenes/GameComponentReaders.hpp"
#include "scenes/LauncherScene.hpp"
#include "scenes/SceneCatalog.hpp"
#include "platform/ui/UIComponentReaders.hpp"
#include "services/GameSettings.hpp"

namespace quorbel {

// Members are destroyed in reverse order of declaration, which would release the session's service
// pointers before world_, hence the explicit reset.
GameSession::~GameSession() {
    // The world goes first: its objects' last calls may still use the services.
    world_.reset();
}

std::string GameSession::shippedDatabaseUrl(const std::filesystem::path& assetsDir) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::absolute(assetsDir / "remote", ec);
    return "file://" + dir.lexically_normal().string() + "/";
}

std::unique_ptr<GameSession> GameSession::open(const SessionSettings& settings, Failure& failure,
                                               std::string& message) {
    // The constructor is private, so std::make_unique can't call it.
    std::unique_ptr<GameSession> session(new GameSession());
    session->settings_ = settings;
    // Refers to the session's own copy, so settings() later returns the completed values and the
    // caller's settings stay unchanged.
    SessionSettings& s = session->settings_;
    if (s.assetsDir.empty()) s.assetsDir = build::assetsDir;
    if (s.dataDir.empty()) s.dataDir = engine::DataDirectory::defaultDirectory();
    if (s.databaseUrl.empty()) s.databaseUrl = build::databaseUrl;
    // Needs assetsDir filled in above. The URL is taken from the settings, then from the build,
    // then from the shipped folder.
    if (s.databaseUrl.empty()) s.databaseUrl = shippedDatabaseUrl(s.assetsDir);

    session->world_ = std::make_unique<engine::World>(engine::WorldSettings{.seed = s.seed});
    engine::World& world = *session->world_;
    // Done before the store opens, because the store is given this log.
    if (!s.logToStderr) world.log().setSink({});

    auto opened = engine::PreferencesStore::open(s.dataDir, world.log());
    // Returning here destroys the half-built session and its world. A locked store gets its own
    // failure value so callers can tell it from an unusable one.
    if (!opened.ok()) {
        failure = opened.error().kind == engine::StoreOpenErrorKind::Locked ? Failure::StoreLocked
                                                                            : Failure::StoreUnusable;
        message = opened.error().message;
        return nullptr;
    }
    failure = Failure::None;
    session->store_ = std::make_shared<engine::PreferencesStore>(std::move(opened.store()));
    session->remote_ = std::make_shared<engine::RemoteDatabase>(world.queue(), world.log(), s.remote);
    session->ads_ = std::make_shared<engine::TestAdNetwork>(s.ads);
    session->device_ = std::make_shared<engine::Device>(engine::DeviceSettings{.versionCode = build::versionCode});
    session->device_->setReachability(s.network);

    world.provide(session->store_);
    world.provide(session->remote_);
    // Provided as the AdMediation interface, while ads_ keeps the concrete type that the poller
    // needs for advance.
    world.provide(std::static_pointer_cast<engine::AdMediation>(session->ads_));
    world.provide(session->device_);
    world.provide(std::make_shared<GameSettings>(GameSettings{s.databaseUrl, s.assetsDir.string()}));
    // The raw pointer stays valid because remote_ is released only after the world is gone.
    world.addPoller([remote = session->remote_.get()] { remote->poll(); });
    // Ads run on real time: a video lasts five seconds whatever the level's time scale.
    world.addPoller([ads = session->ads_.get(), &world] { ads->advance(world.time().unscaledDeltaTime()); });
    auto materials = std::make_shared<engine::MaterialLibrary>();
    // Glows and trails light themselves; a prefab can't say so, because these are shared.
    for (const char* glow : {"PlayerFlash", "PlayerTrail", "ObstacleTrail"}) materials->get(glow)->unlit = true;
    materials->get("PlayerFlash")->additive = true;
    world.provide(materials);
    engine::PhysicsWorld::install(world);
    world.resources().setRoot(s.assetsDir);
    engine::registerGraphicsComponents(world.resources(), *materials);
    engine::registerEffectsComponents(world.resources());
    engine::registerPhysicsComponents(world.resources());
    engine::registerUiComponents(world.resources());
    GameComponentReaders::registerAll(world.resources());
    SceneCatalog::registerAll(world);
    return session;
}

bool GameSession::start() { return world_->loadSceneNow(LauncherScene::name); }

// Each call advances by the fixed frame length, so 60 frames make one second of game time. A count
// of zero or less runs nothing.
void GameSession::runFrames(int count) {
    for (int i = 0; i < count; ++i) world_->runFrame(frameSeconds);
}

}  // namespace quorbel
