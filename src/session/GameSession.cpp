#include "session/GameSession.hpp"

#include "session/AssetsLocation.hpp"

#include "platform/ads/TestAdNetwork.hpp"
#include "platform/core/Resources.hpp"
#include "platform/core/World.hpp"
#include "platform/device/Device.hpp"
#include "platform/graphics/Material.hpp"
#include "platform/graphics/MaterialLibrary.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/remote/RemoteDatabase.hpp"
#include "platform/store/DataDirectory.hpp"
#include "platform/store/PreferencesStore.hpp"
#include "quorbel/BuildSettings.hpp"
#include "scenes/ContentCheck.hpp"
#include "scenes/GameComponentReaders.hpp"
#include "scenes/LauncherScene.hpp"
#include "services/LevelRange.hpp"
#include "scenes/SceneCatalog.hpp"
#include "services/GameManager.hpp"
#include "services/GamePreferences.hpp"
#include "services/GameScenes.hpp"
#include "services/GameSettings.hpp"
#include "sound/GameAudio.hpp"

namespace quorbel {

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
    std::unique_ptr<GameSession> session(new GameSession());
    session->settings_ = settings;
    SessionSettings& s = session->settings_;
    auto assets = AssetsLocation::find(s.assetsDir, AssetsLocation::runningExecutable(), message);
    if (!assets) {
        failure = Failure::NoContent;
        return nullptr;
    }
    s.assetsDir = *assets;
    if (s.dataDir.empty()) s.dataDir = engine::DataDirectory::defaultDirectory();
    if (s.databaseUrl.empty()) s.databaseUrl = build::databaseUrl;
    if (s.databaseUrl.empty()) s.databaseUrl = shippedDatabaseUrl(s.assetsDir);

    session->world_ = std::make_unique<engine::World>(engine::WorldSettings{.seed = s.seed});
    engine::World& world = *session->world_;
    if (!s.logToStderr) world.log().setSink({});

    auto opened = engine::PreferencesStore::open(s.dataDir, world.log());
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
    // The one reader and writer of the stored values: the audio's switches and the manager's
    // progress share its values waiting for room on a full disk, so they reach the file together.
    auto preferences = std::make_shared<GamePreferences>(session->store_, world.log());
    world.provide(preferences);
    world.provide(session->remote_);
    world.provide(std::static_pointer_cast<engine::AdMediation>(session->ads_));
    world.provide(session->device_);
    world.provide(std::make_shared<GameSettings>(
        GameSettings{s.databaseUrl, s.assetsDir.string(), s.reducedMotion, s.challengeLink, s.date,
                     GameScenes::shippedLevelCount(s.assetsDir)}));
    world.addPoller([remote = session->remote_.get()] { remote->poll(); });
    // Ads run on real time: a video lasts five seconds whatever the level's time scale.
    world.addPoller([ads = session->ads_.get(), &world] { ads->advance(world.time().unscaledDeltaTime()); });
    auto materials = std::make_shared<engine::MaterialLibrary>();
    // Glows and trails light themselves; a prefab can't say so, because these are shared.
    for (const char* glow : {"PlayerFlash", "PlayerTrail", "ObstacleTrail"}) materials->get(glow)->unlit = true;
    materials->get("PlayerFlash")->additive = true;
    world.provide(materials);
    engine::PhysicsWorld::install(world);
    GameAudio::install(world, preferences, s.mute);
    world.resources().setRoot(s.assetsDir);
    GameComponentReaders::registerEveryReader(world.resources(), *materials);
    SceneCatalog::registerAll(world);
    return session;
}

bool GameSession::start() {
    startError_ = ContentCheck::run(*world_, GameScenes::levelCount(*world_));
    // Said once, by the caller: a log line as well would say it twice.
    if (!startError_.empty()) return false;
    if (!world_->loadSceneNow(GameScenes::launcher)) {
        startError_ = world_->lastSceneError();
        return false;
    }
    bringStoredLevelIntoRange();
    // A switch that fails after all (a file changed while the game runs) lands on the home
    // screen, never on no scene at all.
    world_->setFallbackScene(std::string(GameScenes::launcher));
    return true;
}

void GameSession::bringStoredLevelIntoRange() {
    GameManager* gm = GameManager::manager.get();
    if (gm == nullptr) return;
    const int stored = gm->getLevelNumber();
    const int level = LevelRange::bringIntoRange(stored, gm->totalLevel);
    if (level == stored) return;
    world_->log().info("stored level " + std::to_string(stored) + " has no scene: playing Level" +
                       std::to_string(level) + " instead");
    gm->setLevelNumber(level);
    gm->levelNumber = gm->getLevelNumber();
}

void GameSession::runFrames(int count) {
    for (int i = 0; i < count; ++i) world_->runFrame(frameSeconds);
}

}  // namespace quorbel
