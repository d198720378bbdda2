/*
 * Reads and writes the game's saved values through one small set of helpers, so that a value the
 * store refused behaves like a saved one. Reads look in unsaved_ first and then in the store.
 * Writes end in remember, which tries the store and parks the value in unsaved_ if that fails.
 * Most getters also write, because a missing key is first created with its first-run value and
 * then read back by the same route. The obstacle set is the one value with an encoding of its own,
 * a tagged byte list kept as Base64 text.
 */
#include "services/GamePreferences.hpp"

#include <cstdint>

#include "platform/core/Base64.hpp"
#include "platform/core/Log.hpp"
#include "platform/store/PreferencesStore.hpp"
#include "services/Constant.hpp"

namespace quorbel {

namespace {
// First byte of an encoded list. The reader rejects any other value, so changing it makes lists
// that are already stored unreadable.
constexpr std::uint8_t intListTag = 1;
}

// The log is held as a plain pointer, so it must outlive this object; the store is kept alive by
// the shared pointer.
GamePreferences::GamePreferences(std::shared_ptr<engine::PreferencesStore> store, engine::Log& log)
    : store_(std::move(store)), log_(&log) {}

// store_ is still alive while this body runs. Values refused again here are lost together with the
// map.
GamePreferences::~GamePreferences() { retryUnsaved(); }

// A waiting value counts as present. Otherwise, if level 7 were refused on an empty store, the
// next getLevelNumber would find no key and replace 7 with 0.
bool GamePreferences::has(const std::string& key) const { return unsaved_.count(key) != 0 || store_->has(key); }

int GamePreferences::readInt(const std::string& key, int fallback) const {
    const auto it = unsaved_.find(key);
    if (it == unsaved_.end()) return store_->getInt(key, fallback);
    // A waiting text has no number, so reading it as an integer gives the fallback.
    return it->second.number.value_or(fallback);
}

std::string GamePreferences::readText(const std::string& key) const {
    const auto it = unsaved_.find(key);
    if (it == unsaved_.end()) return store_->getString(key, "");
    return it->second.number ? std::string() : it->second.text;
}

// firstRun is written when the key is missing, while fallback is for a key that exists without a
// usable integer. A missing score is stored and returned as 50; a text waiting under that key
// would read as 0.
int GamePreferences::readOrCreate(const std::string& key, int firstRun, int fallback) const {
    if (!has(key)) storeInt(key, firstRun);
    return readInt(key, fallback);
}

bool GamePreferences::readOrCreateBool(const std::string& key, bool firstRun) const {
    if (!has(key)) storeBool(key, firstRun);
    // Only exactly 1 is true: 2, -1 or a text read as false.
    return readInt(key, 0) == 1;
}

bool GamePreferences::commit(const std::string& key, const Unsaved& value) const {
    // Tests whether a number is present, not whether it is non-zero, so 0 is still written as an
    // integer.
    return value.number ? store_->setInt(key, *value.number) : store_->setString(key, value.text);
}

void GamePreferences::remember(const std::string& key, Unsaved value) const {
    // A newer value replaces one still waiting: only the latest is ever written.
    unsaved_.erase(key);
    if (!commit(key, value)) {
        unsaved_.emplace(key, std::move(value));
        // The store has just refused a write, so the older waiting values are not tried now.
        return;
    }
    // The store took a write, so there may be room for the ones it refused before.
    retryUnsaved();
}

void GamePreferences::retryUnsaved() const {
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        // erase returns the following entry, which keeps the loop valid while it removes what was
        // written. A refusal does not end the pass, so a smaller value further on may still fit.
        it = commit(it->first, it->second) ? unsaved_.erase(it) : std::next(it);
    }
}

void GamePreferences::storeInt(const std::string& key, int value) const { remember(key, Unsaved{value, {}}); }

void GamePreferences::storeText(const std::string& key, const std::string& text) const {
    // The empty optional marks the value as text, so even an empty string is stored as text.
    remember(key, Unsaved{std::nullopt, text});
}

void GamePreferences::storeBool(const std::string& key, bool value) const { storeInt(key, value ? 1 : 0); }

int GamePreferences::getLevelNumber() const { return readOrCreate(Constant::LEVEL_NUMBER, 0, 0); }
int GamePreferences::getLevelIncrement() const { return readOrCreate(Constant::LEVEL_INCREMENT, 0, 0); }
int GamePreferences::getScoreFromPref() const { return readOrCreate(Constant::SCORE, 50, 0); }
// Falls back to 1, where the other integer getters fall back to 0.
int GamePreferences::getPlayerSkinIndex(int firstRun) const {
    return readOrCreate(Constant::PLAYER_SKIN_INDEX, firstRun, 1);
}
int GamePreferences::getPlayerIndex(int firstRun) const { return readOrCreate(Constant::PLAYER_INDEX, firstRun, 0); }
int GamePreferences::getCounterStart() const { return readOrCreate(Constant::COUNTER_START, 1, 0); }
int GamePreferences::getCounterMatch() const { return readOrCreate(Constant::COUNTER_MATCH, 2, 0); }
int GamePreferences::getCounterEnd() const { return readOrCreate(Constant::COUNTER_END, 2, 0); }
// The three ad switches start as true and stay so until a setter changes them.
bool GamePreferences::getIsBannerShow() const { return readOrCreateBool(Constant::isBannerShow, true); }
bool GamePreferences::getIsInterstitialShow() const { return readOrCreateBool(Constant::isInterstitialShow, true); }
bool GamePreferences::getIsRewardedShow() const { return readOrCreateBool(Constant::isRewardedShow, true); }
int GamePreferences::getVersionCode() const { return readOrCreate(Constant::versionCode, 0, 0); }
int GamePreferences::getObstecleTotalNumber() const { return readOrCreate(Constant::OBSTECLE_TOTAL_NUMBER, 9, 0); }
int GamePreferences::getColorIndex() const { return readOrCreate(Constant::COLOR_INDEX, 0, 0); }

std::vector<int> GamePreferences::getObstecleNumber() const {
    if (!has(Constant::OBSTECLE_NUMBER)) return {};
    const auto bytes = engine::base64Decode(readText(Constant::OBSTECLE_NUMBER));
    // Emptiness is tested before the subtraction because size() is unsigned and 0 - 1 would wrap.
    // Nine bytes pass, as 8 % 4 is 0, and hold two numbers; ten bytes fail, as 9 % 4 is 1.
    if (!bytes || bytes->empty() || (bytes->size() - 1) % 4 != 0 || (*bytes)[0] != intListTag) {
        log_->error("the stored obstacle set under \"" + Constant::OBSTECLE_NUMBER +
                    "\" is unreadable; using an empty set");
        return {};
    }
    std::vector<int> numbers;
    numbers.reserve((bytes->size() - 1) / 4);
    // Starts at 1 to skip the tag; with nine bytes it visits offsets 1 and 5.
    for (std::size_t i = 1; i + 3 < bytes->size(); i += 4) {
        // Bytes 44, 1, 0, 0 give 44 + 256 = 300. Each byte is widened to unsigned first, so a top
        // byte of 128 or more is not shifted into a sign bit.
        const std::uint32_t v = std::uint32_t{(*bytes)[i]} | std::uint32_t{(*bytes)[i + 1]} << 8 |
                                std::uint32_t{(*bytes)[i + 2]} << 16 | std::uint32_t{(*bytes)[i + 3]} << 24;
        numbers.push_back(static_cast<int>(v));
    }
    return numbers;
}

std::string GamePreferences::getColors() const { return readText(Constant::COLORS); }
bool GamePreferences::hasColors() const { return has(Constant::COLORS); }

void GamePreferences::setLevelNumber(int number) const { storeInt(Constant::LEVEL_NUMBER, number); }
void GamePreferences::setLevelIncrement(int number) const { storeInt(Constant::LEVEL_INCREMENT, number); }
void GamePreferences::setScore(int score) const { storeInt(Constant::SCORE, score); }
void GamePreferences::setPlayerSkinIndex(int i) const { storeInt(Constant::PLAYER_SKIN_INDEX, i); }
void GamePreferences::setPlayerIndex(int i) const { storeInt(Constant::PLAYER_INDEX, i); }
void GamePreferences::setCounterStart(int i) const { storeInt(Constant::COUNTER_START, i); }
void GamePreferences::setCounterMatch(int i) const { storeInt(Constant::COUNTER_MATCH, i); }
void GamePreferences::setCounterEnd(int i) const { storeInt(Constant::COUNTER_END, i); }
void GamePreferences::setIsBannerShow(bool show) const { storeBool(Constant::isBannerShow, show); }
void GamePreferences::setIsInterstitialShow(bool show) const { storeBool(Constant::isInterstitialShow, show); }
void GamePreferences::setIsRewardedShow(bool show) const { storeBool(Constant::isRewardedShow, show); }
void GamePreferences::setVersionCode(int code) const { storeInt(Constant::versionCode, code); }
void GamePreferences::setObstecleTotalNumber(int number) const { storeInt(Constant::OBSTECLE_TOTAL_NUMBER, number); }
void GamePreferences::setColorIndex(int number) const { storeInt(Constant::COLOR_INDEX, number); }

std::string GamePreferences::encodeIntList(const std::vector<int>& numbers) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(1 + 4 * numbers.size());
    bytes.push_back(intListTag);
    for (int n : numbers) {
        const auto v = static_cast<std::uint32_t>(n);
        // Works on the unsigned form, so negatives survive the round trip: -1 becomes four 255
        // bytes. The list {3} becomes bytes 1, 3, 0, 0, 0, which is "AQMAAAA=" in Base64; an empty
        // list is the tag alone.
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    return engine::base64Encode(bytes);
}

void GamePreferences::setObstecleNumber(const std::vector<int>& numbers) const {
    storeText(Constant::OBSTECLE_NUMBER, encodeIntList(numbers));
}

void GamePreferences::setColors(const std::string& str) const { storeText(Constant::COLORS, str); }
void GamePreferences::setAppConfig(const std::string& str) const { storeText(Constant::APP_CONFIG, str); }

}  // namespace quorbel
