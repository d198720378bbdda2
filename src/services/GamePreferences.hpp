#pragma once
// Every persisted value of the game: its key, first-run value, read fallback and stored
// encoding. GameManager's getters and setters go through here; so do completions that may
// run after their GameManager is gone, which is why this holds the store by shared ownership
// and no game object.

#include <memory>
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

    // Setters only store. A write the store rejects is dropped (it logs why).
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

private:
    int readOrCreate(const std::string& key, int firstRun, int fallback) const;
    bool readOrCreateBool(const std::string& key, bool firstRun) const;
    void storeInt(const std::string& key, int value) const;
    void storeBool(const std::string& key, bool value) const;

    std::shared_ptr<engine::PreferencesStore> store_;
    engine::Log* log_;
};

}  // namespace quorbel
