#pragma once
// Every persisted value of the game: its key, first-run value, read fallback and stored
// encoding. GameManager's getters and setters go through here; so do completions that may
// run after their GameManager is gone, which is why this holds the store by shared ownership
// and no game object.
//
// A write the store refuses (a full disk) is not dropped: the value is kept here, read back
// for the rest of the session, and written again after the next write the store takes and
// when this object goes away. The file keeps its last committed values meanwhile, so the
// game plays on as if it had saved (the level advances, a retry shows the same obstacles)
// and the progress reaches the disk as soon as there is room for it.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Log;
class PreferencesStore;
}  // namespace engine

namespace quorbel {

class GamePreferences {
public:
    /// Keeps the store alive as long as this object; `log` receives unreadable-list errors.
    GamePreferences(std::shared_ptr<engine::PreferencesStore> store, engine::Log& log);
    /// Makes a last attempt at the values the store refused.
    ~GamePreferences();
    GamePreferences(const GamePreferences&) = delete;
    GamePreferences& operator=(const GamePreferences&) = delete;

    // Getters create a missing key with its first-run value, then read it.
    int getLevelNumber() const;
    int getLevelIncrement() const;
    int getScoreFromPref() const;
    /// `firstRun` is what is written when the key is missing (the scene's configured value).
    int getPlayerSkinIndex(int firstRun) const;
    int getPlayerIndex(int firstRun) const;
    int getCounterStart() const;
    int getCounterMatch() const;
    int getCounterEnd() const;
    bool getIsBannerShow() const;
    bool getIsInterstitialShow() const;
    bool getIsRewardedShow() const;
    int getVersionCode() const;
    int getObstecleTotalNumber() const;
    int getColorIndex() const;
    /// The stored obstacle set; empty (nothing written) when missing or unreadable.
    std::vector<int> getObstecleNumber() const;
    /// The stored theme list text; empty when missing.
    std::string getColors() const;
    bool hasColors() const;

    // Setters only store. A write the store rejects (it logs why) is kept for the session.
    void setLevelNumber(int number) const;
    void setLevelIncrement(int number) const;
    void setScore(int score) const;
    void setPlayerSkinIndex(int i) const;
    void setPlayerIndex(int i) const;
    void setCounterStart(int i) const;
    void setCounterMatch(int i) const;
    void setCounterEnd(int i) const;
    void setIsBannerShow(bool show) const;
    void setIsInterstitialShow(bool show) const;
    void setIsRewardedShow(bool show) const;
    void setVersionCode(int code) const;
    void setObstecleTotalNumber(int number) const;
    void setColorIndex(int number) const;
    void setObstecleNumber(const std::vector<int>& numbers) const;
    void setColors(const std::string& str) const;
    void setAppConfig(const std::string& str) const;

    /// The stored form of an integer list: Base64 of tag byte 1, then 4 bytes per element,
    /// least significant first.
    static std::string encodeIntList(const std::vector<int>& numbers);

    /// Keys whose last write the store refused and that still wait for room.
    std::size_t unsavedCount() const { return unsaved_.size(); }

private:
    int readOrCreate(const std::string& key, int firstRun, int fallback) const;
    bool readOrCreateBool(const std::string& key, bool firstRun) const;
    void storeInt(const std::string& key, int value) const;
    void storeBool(const std::string& key, bool value) const;
    void storeText(const std::string& key, const std::string& text) const;

    /// A value the store refused: an integer or a text.
    struct Unsaved {
        std::optional<int> number;
        std::string text;
    };
    bool has(const std::string& key) const;
    int readInt(const std::string& key, int fallback) const;
    std::string readText(const std::string& key) const;
    bool commit(const std::string& key, const Unsaved& value) const;
    void remember(const std::string& key, Unsaved value) const;
    void retryUnsaved() const;

    std::shared_ptr<engine::PreferencesStore> store_;
    engine::Log* log_;
    // Mutable: the const setters of the game's persisted values keep what could not be saved.
    mutable std::map<std::string, Unsaved, std::less<>> unsaved_;
};

}  // namespace quorbel
