// A response body as the remote database client hands it on, and what the game keeps of it.
// The first input byte picks the path (even: "colors", odd: "app_config"); the rest is the
// body, served from a file:// database and read by the real client.
//
// Properties beyond "no crash":
// - the client hands on exactly what JsonBody::judge says of the body;
// - judge fails exactly the bodies that are not JSON, gives "no value" exactly for JSON null,
//   and keeps a value's text byte for byte;
// - after a fetch the stored text is the body when the client handed one on, else what was
//   stored before (no value, or a failed read, leaves the stored copy in force);
// - a stored theme list reads the same as the value the client accepted.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/remote/JsonBody.hpp"
#include "platform/store/PreferencesStore.hpp"
#include "services/Constant.hpp"
#include "services/PreferenceKeys.hpp"
#include "support/JsonText.hpp"
#include "support/RemoteRig.hpp"
#include "support/Require.hpp"

namespace {

using quorbel::Constant;
using quorbel_fuzz::RemoteRig;

void checkJudgement(const std::string& body, const engine::ReadResult& handed) {
    const engine::ReadResult judged = engine::JsonBody::judge(body);
    FUZZ_REQUIRE(handed.failed == judged.failed && handed.exists == judged.exists && handed.rawJson == judged.rawJson,
                 "the client hands on what JsonBody::judge says of the body");
    const nlohmann::json value = quorbel_fuzz::parseJsonText(body);
    FUZZ_REQUIRE(judged.failed == value.is_discarded(), "a body fails exactly when it is not JSON");
    if (judged.failed) return;
    FUZZ_REQUIRE(judged.exists == !value.is_null(), "JSON null, and only null, is \"no value\"");
    if (judged.exists) FUZZ_REQUIRE(judged.rawJson == body, "a value's text is kept byte for byte");
}

std::size_t themeCount(const nlohmann::json& value) {
    nlohmann::json wrapper = nlohmann::json::object();
    wrapper["colors"] = value;
    Constant::Response list;
    return Constant::fromJson(wrapper.dump(), list) ? list.colors.size() : 0;
}

void checkColorsKept(const std::string& body, const engine::ReadResult& handed, const engine::PreferencesStore& store) {
    const std::string stored = store.getString(quorbel::keys::colors.name, "");
    FUZZ_REQUIRE(stored == (handed.exists ? body : std::string(RemoteRig::storedColors)),
                 "\"colors\" holds the body exactly when the client handed one on");
    if (!handed.exists) return;
    const nlohmann::json value = quorbel_fuzz::parseJsonText(body);
    FUZZ_REQUIRE(Constant::readColorList(stored).colors.size() == themeCount(value),
                 "a stored theme list reads the same as the value the client accepted");
}

void checkAppConfigKept(const std::string& body, const engine::ReadResult& handed,
                        const engine::PreferencesStore& store) {
    const std::string stored = store.getString(quorbel::keys::appConfig.name, "");
    FUZZ_REQUIRE(stored == (handed.exists ? body : std::string(RemoteRig::storedAppConfig)),
                 "\"appConfig\" holds the body exactly when the client handed one on");
    if (!handed.exists) {
        FUZZ_REQUIRE(store.getInt(quorbel::keys::versionCode.name, -1) == RemoteRig::storedVersion,
                     "no value read leaves \"versionCode\" as it was");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool colors = data[0] % 2 == 0;
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    RemoteRig& rig = RemoteRig::instance();
    rig.resetStore();
    // The other path serves what the store already holds, so only this body can change it.
    rig.serve(colors ? "colors" : "app_config", body);
    rig.serve(colors ? "app_config" : "colors", colors ? "null" : RemoteRig::storedColors);
    const engine::ReadResult handed = rig.read(colors ? "colors" : "app_config");
    checkJudgement(body, handed);
    rig.fetch();
    if (colors) {
        checkColorsKept(body, handed, rig.store());
    } else {
        checkAppConfigKept(body, handed, rig.store());
    }
    return 0;
}
