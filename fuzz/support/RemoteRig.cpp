/*
 * Runs the real remote database client against a scratch folder of JSON files, so a target can
 * choose a response body and then look at what the store holds. resetStore() puts known values in
 * place and serve() writes the bodies; read() or fetch() then starts the requests and has settle()
 * drive them to their end. One store, client and queue last for the whole process, so leftovers of
 * one input reach the next unless both are set up again first.
 */
#include "support/RemoteRig.hpp"

#include <stdexcept>

#include "platform/device/Device.hpp"
#include "platform/remote/RemoteDatabase.hpp"
#include "platform/store/PreferencesStore.hpp"
#include "services/Constant.hpp"
#include "services/PreferenceKeys.hpp"
#include "services/GamePreferences.hpp"
#include "services/RemoteConfiguration.hpp"
#include "support/Require.hpp"

namespace quorbel_fuzz {

namespace {

// A file:// read finishes within a few polls; this many means it never will.
constexpr int maxPolls = 100000;

}  // namespace

RemoteRig::RemoteRig() {
    log_.setSink({});
    std::filesystem::create_directories(scratch_.path() / "db");
    auto opened = engine::PreferencesStore::open(scratch_.path() / "data", log_);
    if (!opened.ok()) throw std::runtime_error("cannot open the store: " + opened.error().message);
    store_ = std::make_shared<engine::PreferencesStore>(std::move(opened.store()));
    preferences_ = std::make_shared<quorbel::GamePreferences>(store_, log_);
    database_ = std::make_shared<engine::RemoteDatabase>(queue_, log_);
    device_ = std::make_shared<engine::Device>();
    device_->setReachability(true);
    databaseUrl_ = "file://" + (scratch_.path() / "db").lexically_normal().string() + "/";
    database_->setBaseUrl(databaseUrl_);
}

RemoteRig::~RemoteRig() {
    // Completions hold the fetch; drop them before the client and the store go.
    queue_.clear();
}

RemoteRig& RemoteRig::instance() {
    static RemoteRig rig;
    return rig;
}

// The previous input's fetch may have overwritten these keys, and the targets compare against the
// baselines when no value is handed on.
void RemoteRig::resetStore() {
    using quorbel::Constant;
    FUZZ_REQUIRE(store_->setString(quorbel::keys::colors.name, storedColors), "the store takes the baseline theme list");
    FUZZ_REQUIRE(store_->setString(quorbel::keys::appConfig.name, storedAppConfig), "the store takes the baseline config");
    const std::pair<const std::string_view*, int> ints[] = {
        {&quorbel::keys::versionCode.name, storedVersion},         {&quorbel::keys::counterStart.name, storedCounterStart},
        {&quorbel::keys::counterMatch.name, storedCounterMatch}, {&quorbel::keys::counterEnd.name, storedCounterEnd},
        {&quorbel::keys::isBannerShow.name, storedFlag},           {&quorbel::keys::isInterstitialShow.name, storedFlag},
        {&quorbel::keys::isRewardedShow.name, storedFlag},
    };
    for (const auto& [key, value] : ints) FUZZ_REQUIRE(store_->setInt(*key, value), "the store takes a baseline value");
}

void RemoteRig::serve(std::string_view path, std::string_view body) {
    // The path "colors" becomes db/colors.json, inside the folder the base URL names.
    scratch_.write(std::filesystem::path("db") / (std::string(path) + ".json"), body);
}

engine::ReadResult RemoteRig::read(std::string_view path) {
    engine::ReadResult out;
    bool done = false;
    // The callback writes to locals of this call, so settle() has to finish the read before the
    // function returns.
    database_->read(path, [&](const engine::ReadResult& r) {
        out = r;
        done = true;
    });
    settle();
    FUZZ_REQUIRE(done, "a finished read runs its callback");
    return out;
}

void RemoteRig::fetch() {
    auto configuration = std::make_shared<quorbel::RemoteConfiguration>(
        quorbel::RemoteConfiguration::Services{.preferences = preferences_, .database = database_, .device = device_,
                                               .log = &log_, .databaseUrl = databaseUrl_},
        engine::Ref<quorbel::GameManager>{});
    configuration->InitializeFirebase();
    settle();
}

void RemoteRig::settle() {
    for (int i = 0; i < maxPolls; ++i) {
        // A read no longer in flight can still have its completion queued, so both counts must be
        // zero. With nothing pending this returns without polling.
        if (database_->inFlight() == 0 && queue_.size() == 0) return;
        database_->poll();
        queue_.runPending();
    }
    FUZZ_REQUIRE(false, "every read of a file:// database finishes");
}

}  // namespace quorbel_fuzz
