/*
 * Builds the on-screen parts of the ghost race: the mark label, the challenge buttons, the result
 * menu and the share panel. build() adds the GhostRace to the level manager's object first, since
 * the label and button callbacks made after it are tied to that race. The widgets are then handed
 * over as fields of the race, the manager and the share panel. Callbacks hold an engine::Ref and
 * test it when pressed, so an empty one makes the press do nothing.
 */
#include "scenes/GhostHud.hpp"

#include "ghost/GhostRace.hpp"
#include "menus/SharePanel.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UIImage.hpp"
#include "platform/ui/UIText.hpp"
#include "run/LevelManager.hpp"
#include "scenes/UiFactory.hpp"

namespace quorbel {

namespace {

// Anchors as fractions of the parent, with y growing upwards: from `top` a negative y offset moves
// down into the screen.
constexpr glm::vec2 top{0.5f, 1.0f};
constexpr glm::vec2 centre{0.5f, 0.5f};
constexpr glm::vec2 bottom{0.5f, 0.0f};
/// The words on a white panel: its buttons' label colour.
constexpr engine::Color panelInk{0.1f, 0.1f, 0.12f, 1.0f};

void resultMenu(UiFactory& ui, engine::GameObject& canvas, LevelManager& m, GhostRace& race) {
    const engine::Ref<LevelManager> self(&m);
    const engine::Ref<GhostRace> raceRef(&race);
    engine::GameObject& menu = ui.fill("ResultMenu", canvas, false);
    engine::UIText& title = ui.text("Title", menu, {centre, {0, 480}, {1040, 160}}, "", 104);
    m.allText.push_back(&title);
    engine::UIText& line = ui.text("Line", menu, {centre, {0, 300}, {1000, 120}}, "", 64);
    m.allText.push_back(&line);
    // The three buttons sit 200 units apart and none is taller than 150, so they do not overlap.
    ui.button("Again", menu, {centre, {0, 40}, {560, 150}}, "TRY AGAIN", [self] { if (self) self->restartGame(); });
    ui.button("Challenge", menu, {centre, {0, -160}, {720, 150}}, "CHALLENGE A FRIEND",
              [raceRef] { if (raceRef) raceRef->challengeFriend(); });
    ui.button("Home", menu, {centre, {0, -360}, {420, 120}}, "HOME", [self] { if (self) self->gotohome(); });
    // Title and line are created empty; the race gets them here so that it can reach them after
    // the build.
    race.resultMenu = &menu;
    race.resultTitle = &title;
    race.resultLine = &line;
}

/// The desktop's share sheet for a challenge: the message, to copy or to send by e-mail.
void sharePanel(UiFactory& ui, engine::GameObject& canvas, LevelManager& m) {
    engine::GameObject& holder = ui.fill("Share", canvas);
    auto& share = holder.addComponent<SharePanel>();
    m.sharePanel = &share;
    const UiPrompt p = ui.prompt("SharePanel", holder, "", "", {900.0f, 820.0f});
    engine::GameObject& panel = p.panel.gameObject();
    // The object above the white panel, whereas the buttons below are added to the panel itself.
    share.panel = panel.parent();
    share.titleText = &p.title;
    auto* line = p.line.gameObject().getComponent<engine::RectTransform>();
    line->sizeDelta = {800.0f, 380.0f};
    line->anchoredPosition = {0.0f, -380.0f};
    share.messageText = &p.line;
    p.line.fontSize = 40.0f;
    // The panel stays white in every theme: its words are dark, as its buttons' are, not the
    // theme's (often white) text colour outlined.
    p.title.color = panelInk;
    p.line.color = panelInk;
    const engine::Ref<SharePanel> panelRef(&share);
    // Copy and E-mail are 320 wide and 440 apart, which leaves 120 between them.
    engine::GameObject& copy = ui.button("CopyButton", panel, {bottom, {-220.0f, 120.0f}, {320.0f, 130.0f}},
                                         SharePanel::copyText, [panelRef] { if (panelRef) panelRef->copyMessage(); });
    // The label starts as SharePanel::copyText; the share panel keeps hold of it to reach it
    // later.
    share.copyLabel = copy.getComponentInChildren<engine::UIText>(true);
    ui.button("EmailButton", panel, {bottom, {220.0f, 120.0f}, {320.0f, 130.0f}}, "E-mail",
              [panelRef] { if (panelRef) panelRef->sendEmail(); });
    // Anchored to the top right corner, so both offsets are negative to bring it inwards.
    ui.button("CloseButton", panel, {{1.0f, 1.0f}, {-40.0f, -40.0f}, {110.0f, 110.0f}}, "X",
              [panelRef] { if (panelRef) panelRef->hide(); })
        .getComponent<engine::UIImage>()
        ->sprite = "circle";
}

}  // namespace

void GhostHud::build(UiFactory& ui, engine::GameObject& canvas, LevelManager& manager) {
    auto& race = manager.gameObject().addComponent<GhostRace>();
    const engine::Ref<GhostRace> raceRef(&race);
    // Under the progress bar, clear of the body's way up the screen.
    engine::UIText& mark = ui.text("GhostMark", canvas, {top, {0, -440}, {1000, 110}}, "", 72);
    manager.allText.push_back(&mark);
    race.markText = &mark;
    // finishMenu has to be set before build() runs; without it the finish menu gets no challenge
    // button and the rest is still built.
    if (engine::GameObject* finish = manager.finishMenu.get()) {
        ui.button("Challenge", *finish, {centre, {0, -420}, {720, 140}}, "CHALLENGE A FRIEND",
                  [raceRef] { if (raceRef) raceRef->challengeFriend(); });
    }
    resultMenu(ui, canvas, manager, race);
    sharePanel(ui, canvas, manager);
}

}  // namespace quorbel
