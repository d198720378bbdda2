/*
 * Builds the object tree of the skin shop and hands the PlayerSkinManager pointers to the parts it
 * works with. build creates the manager first; the helpers then hang the top bar, the page grid,
 * the prompts and the celebration under one canvas, each filling fields and theme lists of that
 * same manager. Button callbacks hold an engine::Ref and test it before use, so a click after the
 * target is gone does nothing. The grid must be built before the celebration, which reads the
 * scroll container from the shop.
 */
#include "scenes/PlayerSkinScene.hpp"

#include "menus/PageDots.hpp"
#include "menus/PlayerSkinManager.hpp"
#include "menus/PromptStates.hpp"
#include "menus/SkinUnlockCelebration.hpp"
#include "menus/SkinGridLayout.hpp"
#include "platform/core/World.hpp"
#include "platform/graphics/Camera.hpp"
#include "platform/ui/Animator.hpp"
#include "platform/ui/UIButton.hpp"
#include "platform/ui/UIImage.hpp"
#include "platform/ui/UIText.hpp"
#include "run/LevelChanger.hpp"
#include "scenes/UiFactory.hpp"

namespace quorbel {

namespace {

// Anchors are fractions of the parent, with y growing upward. In a UiRect the anchor comes first,
// then the offset from it, then the size.
constexpr glm::vec2 top{0.5f, 1.0f};
constexpr glm::vec2 centre{0.5f, 0.5f};
constexpr glm::vec2 bottom{0.5f, 0.0f};
// The item template's marks use this colour directly and join none of the shop's theme lists.
constexpr engine::Color markDark{0.08f, 0.09f, 0.12f, 0.85f};
constexpr engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};

using Self = engine::Ref<PlayerSkinManager>;

// Makes a button and enters its background and its label in the shop's button lists. A button made
// with ui.button alone would be absent from both lists.
engine::GameObject& themedButton(UiFactory& ui, PlayerSkinManager& shop, const std::string& name,
                                 engine::GameObject& parent, UiRect r, const std::string& label,
                                 std::function<void()> onClick, const char* sprite = "rounded") {
    engine::GameObject& b = ui.button(name, parent, r, label, std::move(onClick));
    // The image is used without a test, so ui.button has to put a UIImage on the very object it
    // returns.
    b.getComponent<engine::UIImage>()->sprite = sprite;
    shop.buttonBackground.emplace_back(b.getComponent<engine::UIImage>());
    shop.buttonText.emplace_back(b.getComponentInChildren<engine::UIText>(true));
    return b;
}

/// The item template, children in the order the shop addresses them: card, selection mark,
/// lock mark, price tag (text at its child 1), tap target.
engine::GameObject& itemTemplate(UiFactory& ui, engine::GameObject& holder) {
    // Item, card and tap target share one size of 300 by 320, so the whole tile answers a tap.
    // Change the three together.
    engine::GameObject& item = ui.rect("SkinItem", holder, {centre, {0.0f, 0.0f}, {300.0f, 320.0f}});
    ui.image("Card", item, {centre, {0.0f, 0.0f}, {300.0f, 320.0f}}, "rounded");
    engine::UIImage& selected = ui.image("Selected", item, {{1.0f, 1.0f}, {-22.0f, -22.0f}, {86.0f, 86.0f}}, "circle");
    ui.image("Check", selected.gameObject(), {centre, {0.0f, 0.0f}, {54.0f, 54.0f}}, "check", markDark);
    engine::GameObject& lock = ui.rect("Lock", item, {{0.0f, 1.0f}, {46.0f, -46.0f}, {72.0f, 72.0f}});
    ui.image("Badge", lock, {centre, {0.0f, 0.0f}, {72.0f, 72.0f}}, "circle", markDark);
    ui.image("Icon", lock, {centre, {0.0f, 0.0f}, {42.0f, 42.0f}}, "lock", white);
    engine::GameObject& price = ui.rect("Price", item, {bottom, {0.0f, 44.0f}, {240.0f, 68.0f}});
    ui.image("Tag", price, {centre, {0.0f, 0.0f}, {240.0f, 68.0f}}, "price", markDark);
    // The tag is added before this text and the diamond after it, which puts the text at index 1.
    // A child inserted ahead of it would shift that index.
    engine::UIText& amount = ui.text("Amount", price, {centre, {22.0f, 0.0f}, {180.0f, 60.0f}}, " x 0", 40.0f);
    amount.horizontalAlignment = engine::HorizontalAlignment::Left;
    ui.image("Diamond", price, {centre, {-88.0f, 0.0f}, {44.0f, 44.0f}}, "diamond", white);
    // No click handler is attached here, as this object is only the pattern for the copies.
    ui.rect("Tap", item, {centre, {0.0f, 0.0f}, {300.0f, 320.0f}}).addComponent<engine::UIButton>();
    return item;
}

// Adds the back button, the title and the diamond balance, and enters each in the theme list that
// suits it.
void topBar(UiFactory& ui, PlayerSkinManager& shop, engine::GameObject& canvas, Self self) {
    // An arrow of its own, so leaving the shop does not look like turning its pages.
    themedButton(ui, shop, "BackButton", canvas, {{0.0f, 1.0f}, {110.0f, -110.0f}, {130.0f, 130.0f}}, "\u2190",
                 [self] { if (self) self->gotoBack(); }, "circle");
    shop.allText.emplace_back(&ui.text("Title", canvas, {top, {0.0f, -260.0f}, {900.0f, 160.0f}}, "SKINS", 130.0f));
    const UiDiamondCounter diamonds = ui.diamondCounter(canvas, -110.0f, " x 0");
    shop.allImage.emplace_back(&diamonds.icon);
    engine::UIText& score = diamonds.score;
    // The balance text is kept twice: here as the field for the number, and in allText with the
    // other themed texts.
    shop.diamondScoreText = &score;
    shop.allText.emplace_back(&score);
}

// Builds the scroll area, the page arrows with the dots between them, and the templates for pages
// and items. It sets skinScrollContainer, which celebration reads later.
void grid(UiFactory& ui, PlayerSkinManager& shop, engine::GameObject& canvas, Self self) {
    engine::GameObject& scroll = ui.rect("SkinScroll", canvas, {centre, {0.0f, 20.0f}, {1080.0f, 1080.0f}});
    ui.fill("Content", scroll);
    shop.skinScrollContainer = &scroll;
    engine::GameObject& previous = themedButton(ui, shop, "PreviousPage", canvas, {bottom, {-300.0f, 330.0f}, {140.0f, 140.0f}},
                                                "<", [self] { if (self) self->prviousPage(); }, "circle");
    themedButton(ui, shop, "NextPage", canvas, {bottom, {300.0f, 330.0f}, {140.0f, 140.0f}}, ">",
                 [self] { if (self) self->nextPage(); }, "circle");
    // The dots share the arrows' height of 330. Being 400 wide they reach 200 from the middle,
    // while the arrows' inner edges stand at 300 - 70 = 230, which leaves a gap of 30 on both
    // sides.
    auto& dots = ui.rect("PageDots", canvas, {bottom, {0.0f, 330.0f}, {400.0f, 60.0f}}).addComponent<PageDots>();
    dots.view = &scroll;
    // The colour source is an arrow background that themedButton has already entered in the shop's
    // list.
    dots.colourFrom = previous.getComponent<engine::UIImage>();

    // Templates hang under a hidden holder: never drawn or tapped, copied active.
    engine::GameObject& holder = ui.rect("Templates", canvas, {centre, {0.0f, 0.0f}, {0.0f, 0.0f}}, false);
    shop.skinItem = &itemTemplate(ui, holder);
    // A page of 1000 by 1040 fits the 1080 square scroll area with 40 to spare left and right and
    // 20 above and below.
    engine::GameObject& page = ui.rect("SkinPage", holder, {centre, {0.0f, 0.0f}, {1000.0f, 1040.0f}});
    page.addComponent<SkinGridLayout>();
    shop.skinContainer = &page;
}

/// A prompt of the shop (hidden until its animator state shows it), themed with the shop's menu colours.
engine::GameObject& prompt(UiFactory& ui, PlayerSkinManager& shop, engine::GameObject& parent, const std::string& name,
                           const std::string& title, const std::string& line) {
    // Callers get the panel's own object to put buttons on, and reach the object that is shown and
    // hidden through its parent.
    const UiPrompt p = ui.prompt(name, parent, title, line, {880.0f, 560.0f}, false);
    shop.menuBackground.emplace_back(&p.panel);
    shop.menuText.emplace_back(&p.title);
    shop.menuText.emplace_back(&p.line);
    return p.panel.gameObject();
}

/// The purchase and shortage prompts, opened and closed by the animator's triggers.
void buyMenu(UiFactory& ui, PlayerSkinManager& shop, engine::GameObject& canvas, Self self) {
    // One animator drives both prompts. As it is in one state at a time, the purchase and shortage
    // prompts cannot be open together.
    engine::GameObject& menu = ui.fill("BuyMenu", canvas);
    auto& animator = menu.addComponent<engine::Animator>();
    // The prompts keep their pace whatever the game's time scale is.
    animator.useUnscaledTime = true;
    animator.addState(engine::AnimatorState{.name = "Hidden"});
    // The Show states last a quarter of a second and pass on to their Open state. The Open states
    // name no successor, so they hold until a trigger fires.
    animator.addState(engine::AnimatorState{.name = "BuyShow", .duration = 0.25f, .next = "BuyOpen"});
    animator.addState(engine::AnimatorState{.name = "BuyOpen"});
    animator.addState(engine::AnimatorState{.name = "ErrorShow", .duration = 0.25f, .next = "ErrorOpen"});
    animator.addState(engine::AnimatorState{.name = "ErrorOpen"});
    // Triggers are matched by name, so these strings must agree with the ones the shop fires. Both
    // hide triggers lead straight to Hidden, with no closing state between.
    animator.addTrigger("showBuyAlert", "BuyShow");
    animator.addTrigger("hideBuyAlert", "Hidden");
    animator.addTrigger("showErrorAlert", "ErrorShow");
    animator.addTrigger("hideErrorAlert", "Hidden");
    animator.setDefaultState("Hidden");
    shop.buyMenu = &animator;
    auto& panels = menu.addComponent<PromptStates>();

    engine::GameObject& buy = prompt(ui, shop, menu, "BuyAlert", "UNLOCK?", "Spend your diamonds on this skin.");
    // Index 1 has to be the prompt's line of text, so this depends on the order in which ui.prompt
    // creates the panel's children.
    shop.buyLine = buy.child(1).getComponent<engine::UIText>();
    themedButton(ui, shop, "BuyButton", buy, {bottom, {-200.0f, 110.0f}, {340.0f, 130.0f}}, "BUY",
                 [self] { if (self) self->buyItem(); });
    themedButton(ui, shop, "CancelButton", buy, {bottom, {200.0f, 110.0f}, {340.0f, 130.0f}}, "NO",
                 [self] { if (self) self->hideBuyAlert(); });
    // Both states are listed so that the prompt stays visible when BuyShow passes into BuyOpen.
    panels.showIn(*buy.parent(), {"BuyShow", "BuyOpen"});

    engine::GameObject& error = prompt(ui, shop, menu, "ErrorAlert", "NOT ENOUGH", "Finish levels to earn more diamonds.");
    themedButton(ui, shop, "OkButton", error, {bottom, {0.0f, 110.0f}, {340.0f, 130.0f}}, "OK",
                 [self] { if (self) self->hideErroAlert(); });
    panels.showIn(*error.parent(), {"ErrorShow", "ErrorOpen"});
}

/// The celebration of a new skin, over everything of the shop: the theme's background over the
/// whole screen (a tap anywhere on it closes), the ring, the stage, the confetti, the title and
/// a button to go on.
void celebration(UiFactory& ui, PlayerSkinManager& shop, engine::GameObject& canvas, Self self) {
    // The component sits on the shop's own object and not on the overlay, which starts hidden.
    engine::GameObject& control = shop.gameObject();
    auto& party = control.addComponent<SkinUnlockCelebration>();
    shop.celebration = &party;
    // The backdrop and the button share one close callback, and the reference makes it do nothing
    // once the celebration is gone.
    const engine::Ref<SkinUnlockCelebration> closer(&party);
    const auto close = [closer] { if (closer) closer->close(); };
    engine::GameObject& overlay = ui.fill("Celebration", canvas, false);
    party.overlay = &overlay;
    engine::UIImage& backdrop = ui.shade("Backdrop", overlay, white);
    // Taps on the backdrop must not reach the shop's buttons beneath it.
    backdrop.blocksTaps = true;
    shop.menuBackground.emplace_back(&backdrop);
    backdrop.gameObject().addComponent<engine::UIButton>().onClick.attach(close);
    engine::UIImage& ring = ui.image("Burst", overlay, {centre, {0.0f, 80.0f}, {300.0f, 300.0f}}, "ring", white);
    party.burst = &ring;
    shop.allImage.emplace_back(&ring);
    party.stage = &ui.rect("Stage", overlay, {centre, {0.0f, 80.0f}, {600.0f, 600.0f}});
    // grid must have run by now, since it sets this container.
    party.covered.emplace_back(shop.skinScrollContainer);
    // All 48 pieces are made up front at the centre. Every third one, from index 0, is a circle,
    // which gives 16 circles and 32 rectangles.
    for (int i = 0; i < 48; ++i) {
        party.confetti.emplace_back(&ui.image("Confetti", overlay, {centre, {0.0f, 0.0f}, {20.0f, 34.0f}},
                                              i % 3 == 0 ? "circle" : "rect", white));
    }
    shop.menuText.emplace_back(&ui.text("Title", overlay, {top, {0.0f, -360.0f}, {900.0f, 160.0f}}, "NEW SKIN!", 120.0f));
    themedButton(ui, shop, "GreatButton", overlay, {bottom, {0.0f, 360.0f}, {420.0f, 140.0f}}, "GREAT!", close);
    (void)self;
}

}  // namespace

// Creates the manager before any UI, because the helpers write into it and the callbacks refer to
// it. The prompts and the celebration are added after the grid, so they are later children of the
// canvas than what they cover.
engine::SceneResult PlayerSkinScene::build(engine::World& world, std::string_view sceneName) {
    (void)sceneName;
    engine::GameObject& control = world.createObject("PlayerSkinManager");
    auto& shop = control.addComponent<PlayerSkinManager>();
    const Self self(&shop);
    shop.levelChanger = &world.createObject("LevelChanger").addComponent<LevelChanger>();
    // The shop's models belong to the UI and are drawn in their items; the camera only
    // clears the background.
    engine::GameObject& cameraObject = world.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    shop.camera = &cameraObject.addComponent<engine::Camera>();

    UiFactory ui(world);
    engine::GameObject& canvas = ui.canvas("Canvas");
    topBar(ui, shop, canvas, self);
    grid(ui, shop, canvas, self);
    buyMenu(ui, shop, canvas, self);
    celebration(ui, shop, canvas, self);
    ui.fadeIn();
    ui.menuKeys();
    return {};
}

}  // namespace quorbel
