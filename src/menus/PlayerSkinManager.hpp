#pragma once
// The skin shop: every skin as a turning model in a grid of pages of nine, each item marked
// with its price, a lock when it is not owned and a check when it is the selected skin. A tap
// selects an owned skin at once, or offers a skin for sale (or says the diamonds are short);
// buying spends the diamonds, stores the balance and the owned set, and selects the skin.
// Ownership is the GameManager's playerSkinIndex read as a bit set; skin n costs 250 × n.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"
#include "services/PreferenceKeys.hpp"

namespace engine {
class Animator;
class Camera;
class UIImage;
class UIText;
}  // namespace engine

namespace quorbel {

class LevelChanger;
class SkinUnlockCelebration;

class PlayerSkinManager : public engine::Behaviour {
public:
    /// One colour theme as the shop reads it (the stored list's layout; only background and
    /// textcolor are used here).
    struct Colors {
        std::string background;
        std::string obstacle;
        std::string player;
        std::string playertrails;
        std::string raodcolor;
        std::string textcolor;
    };
    /// The theme list wrapper: `{"colors": [...]}`.
    struct Response {
        std::vector<Colors> colors;
    };

    /// Diamonds per skin number: skin n costs n × this.
    static constexpr int pricePerSkin = 250;
    /// Items on one page (three rows of three).
    static constexpr int itemsPerPage = 9;

    // Fields, under the names the other behaviours and the scene builder use; the scene
    // builder sets the scene's before awake().
    /// Its background colour is tinted.
    engine::Ref<engine::Camera> camera;
    /// Lists of tinted texts and images (see applyColors for which colour each takes).
    std::vector<engine::Ref<engine::UIText>> allText;
    std::vector<engine::Ref<engine::UIImage>> allImage;
    /// The shop's copy of the diamond balance (first frame, lowered by purchases).
    int diamondScore = 0;
    /// Shows the balance.
    engine::Ref<engine::UIText> diamondScoreText;
    /// Every skin template, in load order (filled on the first frame).
    std::vector<engine::GameObject*> bodys;
    std::vector<engine::Ref<engine::UIImage>> menuBackground;
    std::vector<engine::Ref<engine::UIImage>> buttonBackground;
    std::vector<engine::Ref<engine::UIText>> buttonText;
    std::vector<engine::Ref<engine::UIText>> menuText;
    /// The item template: background, selection mark, lock mark, price tag, tap target.
    engine::Ref<engine::GameObject> skinItem;
    /// The page template (lays out the items put under it).
    engine::Ref<engine::GameObject> skinContainer;
    /// The paged scroll view's object; its child 0 is the content that holds the pages.
    engine::Ref<engine::GameObject> skinScrollContainer;
    /// The scene switcher.
    engine::Ref<LevelChanger> levelChanger;
    /// Plays the purchase and shortage prompts.
    engine::Ref<engine::Animator> buyMenu;
    /// The purchase prompt's line, which names the price of the skin on offer.
    engine::Ref<engine::UIText> buyLine;
    /// Celebrates a skin once it is bought.
    engine::Ref<SkinUnlockCelebration> celebration;

    /// Buys skin itemRingPos (the purchase prompt's confirm button).
    void buyItem();
    /// Opens the purchase prompt.
    void showBuyAlert();
    /// Closes the purchase prompt.
    void hideBuyAlert();
    /// Opens the shortage prompt.
    void showErrorAlert();
    /// Closes the shortage prompt.
    void hideErroAlert();
    /// The scroll view's current page + 1 (it stays on its last page).
    void nextPage();
    /// The scroll view's current page − 1 (it stays on its first page).
    void prviousPage();
    /// Back to the home screen.
    void gotoBack();
    /// Builds the pages and items; called once, on the first frame.
    void addSkinItem(const Colors& colors);
    /// Requests the bottom banner when the ad service is ready.
    void loadBanner();

    /// Parses a colour text; transparent black when it does not parse.
    static engine::Color getColor(std::string_view color);
    /// Reads a stored theme list: wrapped as `{"colors":<text>}` and mapped by member name.
    /// An unreadable list gives no themes.
    static Response readColorList(std::string_view storedText);

    /// The skin tapped last (a purchase applies to it).
    int tappedSkin() const { return itemRingPos; }
    /// Number of skin templates (known from the first frame on).
    int skinCount() const { return totalBody; }

    /// First frame: banner, templates, theme, balance, mirrors, grid.
    void start() override;
    /// The back key held returns home.
    void update() override;
    /// Removes the banner when banners are on.
    void onDestroy() override;

private:
    /// The purchase itself: the balance paid, the skin owned and selected.
    void payAndOwn();
    /// The celebration of skin itemRingPos, in the theme's colours.
    void celebrateBought();
    void onPlayerSkinClick(int index);
    /// The pages and items, tinted with `colors` (untinted when null), and the scroll view.
    void buildPages(const Colors* colors);
    void buildItem(int n, engine::GameObject& page, const Colors* colors);
    void refreshMarks(int index);
    void applyColors(const Colors& c);
    void fireBuyMenu(const char* trigger);
    static bool owns(int skinBits, int n);
    static void setPriceText(engine::GameObject& item, int n);

    /// Preferences key of the theme list (read through GameManager, like every stored value).
    static constexpr std::string_view COLORS = keys::colors.name;
    std::string json;
    int totalBody = 0;
    int itemRingPos = 0;
};

}  // namespace quorbel
