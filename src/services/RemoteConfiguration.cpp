/*
 * Fetches two JSON texts, the colours and the app configuration, and puts each into the
 * preferences and, while it still exists, into the GameManager. conncet() asks for readiness,
 * onReadiness() goes on to InitializeFirebase() when the answer is Available, and that starts two
 * independent reads ending in onColors() and onAppConfig(). Each pending callback holds a shared
 * pointer to this object, so it must be owned by a shared_ptr before conncet() is called.
 */
#include "services/RemoteConfiguration.hpp"

#include "platform/core/Log.hpp"
#include "platform/device/Device.hpp"
#include "platform/remote/ReadResult.hpp"
#include "platform/remote/RemoteDatabase.hpp"
#include "services/Constant.hpp"
#include "services/GameManager.hpp"
#include "services/GamePreferences.hpp"

namespace quorbel {

RemoteConfiguration::RemoteConfiguration(Services services, engine::Ref<GameManager> owner)
    : services_(std::move(services)), database_(services_.database), owner_(owner) {
    // database_ is taken from services_, which is declared and so initialised first; dropping the
    // strong reference here leaves this object only the weak one.
    services_.database.reset();
}

void RemoteConfiguration::conncet() {
    auto db = database_.lock();
    if (!db) return;
    db->checkReadiness(databaseUrl(*db),
                       [self = shared_from_this()](engine::DependencyStatus status) { self->onReadiness(status); });
}

std::string RemoteConfiguration::databaseUrl(const engine::RemoteDatabase& db) const {
    return db.appOptionsUrl().empty() ? services_.databaseUrl : db.appOptionsUrl();
}

void RemoteConfiguration::onReadiness(engine::DependencyStatus status) {
    // The status reaches the GameManager before the branch, so a status other than Available is
    // recorded there too.
    if (GameManager* gm = owner_.get()) gm->dependencyStatus = status;
    if (status == engine::DependencyStatus::Available) {
        InitializeFirebase();
        return;
    }
    services_.log->error("Could not resolve all Firebase dependencies: " + std::string(engine::statusName(status)));
}

void RemoteConfiguration::InitializeFirebase() {
    auto database = database_.lock();
    if (!database) return;
    engine::RemoteDatabase& db = *database;
    // The base URL is set before either read, by the same rule conncet() used for its check.
    db.setBaseUrl(databaseUrl(db));
    if (!CheckInternetConnection()) {
        checkOffline();
        return;
    }
    db.read("colors", [self = shared_from_this()](const engine::ReadResult& r) { self->onColors(r); });
    db.read("app_config", [self = shared_from_this()](const engine::ReadResult& r) { self->onAppConfig(r); });
}

void RemoteConfiguration::checkOffline() {
    // Reading the stored list is all there is to do: the game goes on with what is stored.
    (void)services_.preferences->get(keys::colors);
}

bool RemoteConfiguration::CheckInternetConnection() const {
    return services_.device != nullptr && services_.device->networkReachable();
}

void RemoteConfiguration::onColors(const engine::ReadResult& result) {
    if (result.failed) {
        checkOffline();
        return;
    }
    // A missing value is no failure: the colours already stored and those in the GameManager both
    // stay.
    if (!result.exists) return;
    if (GameManager* gm = owner_.get()) gm->colors = result.rawJson;
    services_.preferences->set(keys::colors, result.rawJson);
}

void RemoteConfiguration::onAppConfig(const engine::ReadResult& result) {
    if (result.failed || !result.exists) return;
    if (GameManager* gm = owner_.get()) gm->appConfig = result.rawJson;
    services_.preferences->set(keys::appConfig, result.rawJson);
    applyAppConfig(result.rawJson);
}

// Writes each value to the preferences first and reads it back for the GameManager, which so gets
// what the store holds. Rows are handled in order, so of two rows with the same ad_id the later
// one wins; a row with an id other than 0, 1 or 2 changes nothing.
void RemoteConfiguration::applyAppConfig(const std::string& text) {
    Constant::AppConfigResponse config;
    // Unreadable text: the raw copy is stored, everything else stays as it was.
    if (!Constant::fromJson(text, config)) return;
    GamePreferences& prefs = *services_.preferences;
    // Reloads fill the fields of this fetch's own GameManager, and only while it exists.
    prefs.set(keys::versionCode, config.version_code);
    if (GameManager* gm = owner_.get()) gm->versionCode = prefs.get(keys::versionCode);
    for (const Constant::AdData& row : config.ad_data) {
        if (row.ad_id == 2) {
            prefs.set(keys::isRewardedShow, row.is_ad_show);
            if (GameManager* gm = owner_.get()) gm->isRewardedShow = prefs.get(keys::isRewardedShow);
        } else if (row.ad_id == 1) {
            prefs.set(keys::isInterstitialShow, row.is_ad_show);
            prefs.set(keys::counterEnd, row.counter_end);
            prefs.set(keys::counterStart, row.counter_start);
            prefs.set(keys::counterMatch, row.counter_match);
            if (GameManager* gm = owner_.get()) {
                gm->isInterstitialShow = prefs.get(keys::isInterstitialShow);
                gm->counterEnd = prefs.get(keys::counterEnd);
                gm->counterStart = prefs.get(keys::counterStart);
                // Cleared together with the arrival of new counter values; unlike them it is not
                // written to the preferences here.
                gm->counterPastLimit = false;
                gm->counterMatch = prefs.get(keys::counterMatch);
            }
        } else if (row.ad_id == 0) {
            prefs.set(keys::isBannerShow, row.is_ad_show);
            if (GameManager* gm = owner_.get()) gm->isBannerShow = prefs.get(keys::isBannerShow);
        }
    }
}

}  // namespace quorbel
