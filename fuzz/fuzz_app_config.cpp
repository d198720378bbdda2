// The app configuration ("app_config") from body to store: the remote client reads the body
// from a file:// database, RemoteConfiguration keeps the raw text under "appConfig", maps it
// to AppConfigResponse and stores the version code, the ad flags and the counters.
//
// Properties beyond "no crash":
// - a body the client hands on as a value is stored under "appConfig" byte for byte; any
//   other leaves the stored text alone;
// - a text the mapper can't read changes no version code, flag or counter;
// - a text it reads stores its version code, and for each ad kind the values of the last row
//   of that kind (flags as 1 or 0); a kind without a row keeps its stored values;
// - an integer member the mapper took holds the number the JSON text says.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/PreferencesStore.hpp"
#include "services/Constant.hpp"
#include "services/PreferenceKeys.hpp"
#include "support/RemoteRig.hpp"
#include "support/Require.hpp"

namespace {

using quorbel::Constant;
using quorbel_fuzz::RemoteRig;

/// The last row of each ad kind, as the store should hold it after the fetch.
struct Expected {
    int versionCode = RemoteRig::storedVersion;
    int banner = RemoteRig::storedFlag;
    int interstitial = RemoteRig::storedFlag;
    int rewarded = RemoteRig::storedFlag;
    int counterStart = RemoteRig::storedCounterStart;
    int counterMatch = RemoteRig::storedCounterMatch;
    int counterEnd = RemoteRig::storedCounterEnd;
};

Expected expectedFrom(const std::optional<Constant::AppConfigResponse>& config) {
    Expected e;
    if (!config) return e;
    e.versionCode = config->version_code;
    for (const Constant::AdData& row : config->ad_data) {
        const int flag = row.is_ad_show ? 1 : 0;
        if (row.ad_id == 0) e.banner = flag;
        if (row.ad_id == 2) e.rewarded = flag;
        if (row.ad_id == 1) {
            e.interstitial = flag;
            e.counterStart = row.counter_start;
            e.counterMatch = row.counter_match;
            e.counterEnd = row.counter_end;
        }
    }
    return e;
}

void checkStored(const Expected& e, const engine::PreferencesStore& store) {
    FUZZ_REQUIRE(store.getInt(quorbel::keys::versionCode.name, -1) == e.versionCode, "\"versionCode\" as configured or kept");
    FUZZ_REQUIRE(store.getInt(quorbel::keys::isBannerShow.name, -1) == e.banner, "\"isBannerShow\" as configured or kept");
    FUZZ_REQUIRE(store.getInt(quorbel::keys::isInterstitialShow.name, -1) == e.interstitial,
                 "\"isInterstitialShow\" as configured or kept");
    FUZZ_REQUIRE(store.getInt(quorbel::keys::isRewardedShow.name, -1) == e.rewarded, "\"isRewardedShow\" as configured or kept");
    FUZZ_REQUIRE(store.getInt(quorbel::keys::counterStart.name, -1) == e.counterStart, "\"counterStart\" as configured or kept");
    FUZZ_REQUIRE(store.getInt(quorbel::keys::counterMatch.name, -1) == e.counterMatch, "\"counterMatch\" as configured or kept");
    FUZZ_REQUIRE(store.getInt(quorbel::keys::counterEnd.name, -1) == e.counterEnd, "\"counterEnd\" as configured or kept");
}

/// The mapper took `field` from `member` of `object`: an integer there must be that integer.
void checkInteger(const nlohmann::json& object, const char* member, int field) {
    auto it = object.find(member);
    if (it == object.end() || it->is_null()) {
        FUZZ_REQUIRE(field == 0, "an absent integer member maps to 0");
    } else if (it->is_number_integer()) {
        FUZZ_REQUIRE(it->is_number_unsigned() ? it->get<std::uint64_t>() == static_cast<std::uint64_t>(field)
                                              : it->get<std::int64_t>() == field,
                     "a mapped integer member holds the number written");
    }
}

void checkMapping(std::string_view text, const Constant::AppConfigResponse& config) {
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    FUZZ_REQUIRE(parsed.is_object(), "only a JSON object maps to an app configuration");
    checkInteger(parsed, "version_code", config.version_code);
    auto rows = parsed.find("ad_data");
    if (rows == parsed.end() || rows->is_null()) {
        FUZZ_REQUIRE(config.ad_data.empty(), "no \"ad_data\" maps to no rows");
        return;
    }
    FUZZ_REQUIRE(rows->is_array() && rows->size() == config.ad_data.size(), "every \"ad_data\" row maps to one row");
    for (std::size_t i = 0; i < config.ad_data.size(); ++i) {
        const nlohmann::json& row = (*rows)[i];
        const Constant::AdData& mapped = config.ad_data[i];
        checkInteger(row, "ad_id", mapped.ad_id);
        checkInteger(row, "counter_start", mapped.counter_start);
        checkInteger(row, "counter_match", mapped.counter_match);
        checkInteger(row, "counter_end", mapped.counter_end);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    RemoteRig& rig = RemoteRig::instance();
    rig.resetStore();
    rig.serve("colors", RemoteRig::storedColors);
    rig.serve("app_config", body);
    const engine::ReadResult handed = rig.read("app_config");
    rig.fetch();

    const std::string stored = rig.store().getString(quorbel::keys::appConfig.name, "");
    FUZZ_REQUIRE(stored == (handed.exists ? body : std::string(RemoteRig::storedAppConfig)),
                 "\"appConfig\" holds the body exactly when the client handed one on");
    std::optional<Constant::AppConfigResponse> config;
    if (handed.exists) {
        Constant::AppConfigResponse mapped;
        if (Constant::fromJson(body, mapped)) {
            checkMapping(body, mapped);
            config = mapped;
        }
    }
    checkStored(expectedFrom(config), rig.store());
    return 0;
}
