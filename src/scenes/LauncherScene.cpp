/*
 * Builds the home screen entirely in code: the services object first, then a HomeManager, whose
 * fields are filled while the stage, the camera and the canvas are created. The UI helpers file
 * the images and texts they make in HomeManager's lists (buttonBackground, buttonText,
 * menuBackground, menuText, allText, allImage), and the list decides which group a part is themed
 * with. Parts that home needs one by one also get a field of their own. Button handlers hold an
 * engine::Ref to the object they call and test it first, so a tap after that object is gone does
 * nothing. Later canvas children lie over earlier ones, so the order of the helper calls is also
 * the stacking order.
 */
#include "scenes/LauncherScene.hpp"

#include "ambient/SelfRotation.hpp"
#include "menus/HomeManager.hpp"
#include "menus/SharePanel.hpp"
#include "menus/SoundSwitch.hpp"
#include "platform/core/World.hpp"
#include "platform/graphics/Camera.hpp"
#include "platform/graphics/MaterialLibrary.hpp"
#include "platform/graphics/MeshRenderer.hpp"
#include "platform/graphics/Primitives.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UIButton.hpp"
#include "platform/ui/UIImage.hpp"
#include "platform/ui/UIText.hpp"
#include "run/LevelChanger.hpp"
#include "scenes/UiFactory.hpp"
#include "services/GameManager.hpp"
#include "services/GameScenes.hpp"

namespace quorbel {

namespace {

// Anchors are fractions of the parent with y pointing up, and a UiRect is anchor, offset, size.
// Anything hung from `top` therefore needs a negative y to come down into view: the title's {0,
// -300} is 300 units below the top edge. From `bottom` the offsets are positive.
constexpr glm::vec2 top{0.5f, 1.0f};
constexpr glm::vec2 centre{0.5f, 0.5f};
constexpr glm::vec2 bottom{0.5f, 0.0f};

using Self = engine::Ref<HomeManager>;

// Creates an object that shows `shape` in the library material called `material`. `parent` may be
// null, as it is for the road and the obstacles. The world must already have its MaterialLibrary
// service when this runs.
engine::GameObject& mesh(engine::World& world, const char* name, engine::GameObject* parent,
                         std::shared_ptr<const engine::Mesh> shape, const char* material) {
    engine::GameObject& o = world.createObject(name, parent);
    auto& renderer = o.addComponent<engine::MeshRenderer>();
    renderer.mesh = std::move(shape);
    renderer.materials = {world.service<engine::MaterialLibrary>()->get(material)};
    return o;
}

/// The stage the skin preview drops onto, a stretch of road behind it and a few turning
/// obstacles down the road, all in the theme's materials.
void buildStage(engine::World& world, HomeManager& home) {
    engine::GameObject& stand = world.createObject("Stand");
    // The collider is 0.5 high, so a centre at y -0.25 puts its upper face at exactly y 0, the
    // height the skin preview comes to rest on. Change the height and this offset together.
    stand.transform().setPosition({0.0f, -0.25f, 0.0f});
    stand.addComponent<engine::BoxCollider>(glm::vec3(2.4f, 0.5f, 2.4f));
    // The visible disc is a child so that its scale stays off the stand itself, whose collider
    // size is given in plain units.
    mesh(world, "Top", &stand, engine::Primitives::cylinder(), "Road").transform().setLocalScale({2.4f, 0.25f, 2.4f});
    engine::GameObject& road = mesh(world, "HomeRoad", nullptr, engine::Primitives::cube(), "Road");
    // With a one-unit cube the road runs from z 2 to z 46 (24 plus or minus 22), which starts it
    // 0.8 behind the stand's edge at 1.2. Its surface is at y -0.5, level with the stand's
    // underside.
    road.transform().setPosition({0.0f, -0.6f, 24.0f});
    road.transform().setLocalScale({2.6f, 0.2f, 44.0f});
    // Left and right in turn, and still on the road: the furthest out is 0.75 + 0.4 = 1.15 from
    // the middle, where the road's half width is 1.3. At y 0 a cube of 0.8 reaches down to -0.4,
    // which keeps it 0.1 above the surface.
    const glm::vec3 spots[] = {{-0.7f, 0.0f, 8.0f}, {0.75f, 0.0f, 14.0f}, {-0.5f, 0.0f, 21.0f}, {0.6f, 0.0f, 29.0f}};
    for (const glm::vec3& spot : spots) {
        engine::GameObject& cube = mesh(world, "HomeObstacle", nullptr, engine::Primitives::cube(), "Obstacle");
        cube.transform().setPosition(spot);
        cube.transform().setLocalScale(glm::vec3(0.8f));
        auto& turn = cube.addComponent<SelfRotation>();
        turn.rotation = 40.0f;
    }
    engine::GameObject& cameraObject = world.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition({0.0f, 2.6f, -7.5f});
    // Positive pitch looks down. From 2.6 high and 7.5 back, 13 degrees drops about 1.73 by the
    // time the view reaches the stand, so the centre of the picture is some 0.87 above the stand's
    // top, on the preview and not on the disc.
    cameraObject.transform().setEulerAngles({13.0f, 0.0f, 0.0f});
    home.camera = &cameraObject.addComponent<engine::Camera>();
    engine::MaterialLibrary& library = *world.service<engine::MaterialLibrary>();
    // The names for road and obstacle must match those given to mesh() above, so that home holds
    // the materials the stage is drawn with. The player and the two trail materials are on nothing
    // built here and are only handed over.
    home.road = library.get("Road");
    home.player = library.get("Player");
    home.Obstacle = library.get("Obstacle");
    home.ObstacleTrails = library.get("ObstacleTrail");
    home.playerTrail = library.get("PlayerTrail");
}

/// A themed button: its background in buttonBackground, its label in buttonText.
engine::GameObject& themedButton(UiFactory& ui, HomeManager& home, const std::string& name, engine::GameObject& parent,
                                 UiRect r, const std::string& label, std::function<void()> onClick) {
    engine::GameObject& b = ui.button(name, parent, r, label, std::move(onClick));
    home.buttonBackground.emplace_back(b.getComponent<engine::UIImage>());
    // ui.button returns the button's object only, so the label is looked up among its children.
    home.buttonText.emplace_back(b.getComponentInChildren<engine::UIText>(true));
    return b;
}

/// A round icon button with its caption underneath.
void iconButton(UiFactory& ui, HomeManager& home, engine::GameObject& parent, const std::string& name, float x,
                const std::string& icon, const std::string& caption, std::function<void()> onClick) {
    // The label is empty because the icon takes its place. The caption hangs on `parent`, beside
    // the button and not inside it: the circle ends at y -35 and the caption starts at -50.
    engine::GameObject& b = ui.button(name, parent, {centre, {x, 40.0f}, {150.0f, 150.0f}}, "", std::move(onClick));
    b.getComponent<engine::UIImage>()->sprite = "circle";
    home.buttonBackground.emplace_back(b.getComponent<engine::UIImage>());
    // The icon lies on the button's circle, so it goes into the menu background group. In
    // buttonBackground it would take the same colour as the circle and vanish.
    home.menuBackground.emplace_back(&ui.image("Icon", b, {centre, {0.0f, 0.0f}, {84.0f, 84.0f}}, icon));
    home.allText.emplace_back(&ui.text("Caption", parent, {centre, {x, -80.0f}, {200.0f, 60.0f}}, caption, 38.0f));
}

// Title, diamond counter and level bar. The score text is stored twice, in diamondText to be
// reached by itself and in allText to be coloured with the rest.
void header(UiFactory& ui, HomeManager& home, engine::GameObject& canvas) {
    home.allText.emplace_back(&ui.text("Title", canvas, {top, {0.0f, -300.0f}, {980.0f, 220.0f}}, "QUORBEL", 180.0f));
    const UiDiamondCounter diamonds = ui.diamondCounter(canvas, -100.0f, "x 0");
    home.allImage.emplace_back(&diamonds.icon);
    engine::UIText& score = diamonds.score;
    home.diamondText = &score;
    home.allText.emplace_back(&score);

    engine::GameObject& levels = ui.rect("LevelProgress", canvas, {top, {0.0f, -520.0f}, {860.0f, 140.0f}});
    home.backgroundImage = &ui.image("Bar", levels, {centre, {0.0f, 0.0f}, {520.0f, 34.0f}}, "rounded");
    // The same rectangle as the bar, created after it to lie on top. The horizontal fill shows a
    // share of the width: 0 leaves the bar bare, 0.5 would cover 260 of its 520 units.
    engine::UIImage& fill = ui.image("BarFill", levels, {centre, {0.0f, 0.0f}, {520.0f, 34.0f}}, "rounded");
    fill.fillMethod = engine::FillMethod::Horizontal;
    fill.setFillAmount(0.0f);
    home.progressImage = &fill;
    // Side -1 is the current level on the left, side 1 the next on the right. A badge's inner edge
    // is at 330 - 65 = 265, just clear of the bar's end at 260.
    for (const float side : {-1.0f, 1.0f}) {
        const bool current = side < 0.0f;
        home.allImage.emplace_back(&ui.image(current ? "CurrentBadge" : "NextBadge", levels,
                                             {centre, {side * 330.0f, 0.0f}, {130.0f, 130.0f}}, "circle"));
        // Created after its badge so that the number lies over the circle. Home's Number and Text
        // fields both point at this one label.
        engine::UIText& label = ui.text(current ? "CurrentLevel" : "NextLevel", levels,
                                        {centre, {side * 330.0f, 0.0f}, {130.0f, 130.0f}}, current ? "1" : "2", 62.0f);
        (current ? home.currentLevelNumber : home.nextLevelNumber) = &label;
        (current ? home.currentLevelText : home.nextLevelText) = &label;
    }
}

void controls(UiFactory& ui, HomeManager& home, engine::GameObject& canvas, Self self) {
    // Made with ui.button and not themedButton, because its label belongs in startText and must
    // stay out of the buttonText list.
    engine::GameObject& play = ui.button("StartButton", canvas, {bottom, {0.0f, 580.0f}, {640.0f, 180.0f}}, "PLAY",
                                         [self] { if (self) self->gameStart(); });
    UiFactory::focusFirst(play);
    home.buttonBackground.emplace_back(play.getComponent<engine::UIImage>());
    home.startText = play.getComponentInChildren<engine::UIText>(true);
    home.menuBackground.emplace_back(&ui.image("Icon", play, {centre, {-210.0f, 0.0f}, {90.0f, 90.0f}}, "play"));

    // Five buttons 200 apart fill the row: the outer ones reach 400 + 75 = 475 of its half width
    // of 500. The captions are 200 wide and so just meet; a sixth button needs a new spacing.
    engine::GameObject& row = ui.rect("IconRow", canvas, {bottom, {0.0f, 320.0f}, {1000.0f, 260.0f}});
    iconButton(ui, home, row, "ShopButton", -400.0f, "shop", "SKINS", [self] { if (self) self->gotoPlayerSkin(); });
    iconButton(ui, home, row, "ShareButton", -200.0f, "share", "SHARE", [self] { if (self) self->shareGame(); });
    iconButton(ui, home, row, "RateButton", 0.0f, "star", "RATE", [self] { if (self) self->rateGame(); });
    iconButton(ui, home, row, "MoreGamesButton", 200.0f, "play", "MORE", [self] { if (self) self->moreGames(); });
    iconButton(ui, home, row, "PrivacyButton", 400.0f, "gear", "PRIVACY", [self] { if (self) self->privacyPolicy(); });
}

/// Under the level bar, clear of the skin preview: today's daily level and the ghost switch.
void specialButtons(UiFactory& ui, HomeManager& home, engine::GameObject& canvas, Self self) {
    engine::GameObject& daily = themedButton(ui, home, "DailyButton", canvas, {top, {-180.0f, -690.0f}, {330.0f, 110.0f}},
                                             "DAILY", [self] { if (self) self->playDaily(); });
    // themedButton has already listed this label for its colour. The extra pointer, like
    // ghostLabel below, lets home reach the one label to change its words.
    home.dailyLabel = daily.getComponentInChildren<engine::UIText>(true);
    engine::GameObject& ghost = themedButton(ui, home, "GhostButton", canvas, {top, {180.0f, -690.0f}, {330.0f, 110.0f}},
                                             "GHOST ON", [self] { if (self) self->toggleGhost(); });
    home.ghostLabel = ghost.getComponentInChildren<engine::UIText>(true);
}

/// The sound and music switches: small round buttons in the top-left corner, across from
/// the diamond counter.
void soundSwitches(UiFactory& ui, HomeManager& home, engine::GameObject& canvas) {
    const struct {
        const char* name;
        SoundSwitch::Kind kind;
        float x;
    } switches[] = {{"SoundButton", SoundSwitch::Kind::Sound, 100.0f}, {"MusicButton", SoundSwitch::Kind::Music, 240.0f}};
    for (const auto& s : switches) {
        // Created without a handler, since the handler needs the SoundSwitch that is only added to
        // this same button further down; it is attached once the switch has its kind and icon.
        engine::GameObject& b = ui.button(s.name, canvas, {{0.0f, 1.0f}, {s.x, -100.0f}, {120.0f, 120.0f}}, "", {});
        b.getComponent<engine::UIImage>()->sprite = "circle";
        home.buttonBackground.emplace_back(b.getComponent<engine::UIImage>());
        engine::UIImage& icon = ui.image("Icon", b, {centre, {0.0f, 0.0f}, {72.0f, 72.0f}}, "sound");
        home.menuBackground.emplace_back(&icon);
        auto& control = b.addComponent<SoundSwitch>();
        control.kind = s.kind;
        control.icon = &icon;
        b.getComponent<engine::UIButton>()->onClick.attach([self = engine::Ref<SoundSwitch>(&control)] {
            if (self) self->toggle();
        });
    }
}

/// A prompt of the home screen, themed with the home's menu colours.
engine::GameObject& prompt(UiFactory& ui, HomeManager& home, engine::GameObject& canvas, const std::string& name,
                           const std::string& title, const std::string& line, float height) {
    // Returns the panel, not the whole menu. The menu to show or hide is the panel's parent, which
    // is why callers use parent(). The title is child 0 of the panel and the line child 1; buttons
    // added later come after them, so those indices hold.
    const UiPrompt p = ui.prompt(name, canvas, title, line, {900.0f, height});
    home.menuBackground.emplace_back(&p.panel);
    home.menuText.emplace_back(&p.title);
    home.menuText.emplace_back(&p.line);
    return p.panel.gameObject();
}

void prompts(UiFactory& ui, HomeManager& home, engine::GameObject& canvas, Self self) {
    engine::GameObject& update = prompt(ui, home, canvas, "UpdateAlert", "UPDATE", "A new version of Quorbel is ready.", 560.0f);
    // LATER closes this menu directly through its own reference, without going through
    // HomeManager. UPDATE makes the same call as the RATE icon.
    const engine::Ref<engine::GameObject> updateMenu(update.parent());
    themedButton(ui, home, "UpdateButton", update, {bottom, {-200.0f, 110.0f}, {340.0f, 130.0f}}, "UPDATE",
                 [self] { if (self) self->rateGame(); });
    themedButton(ui, home, "LaterButton", update, {bottom, {200.0f, 110.0f}, {340.0f, 130.0f}}, "LATER",
                 [updateMenu] { if (updateMenu) updateMenu->setActive(false); });
    home.updateAlert = updateMenu;

    engine::GameObject& exit = prompt(ui, home, canvas, "ExitMenu", "LEAVING?", "Come back soon for more levels!", 560.0f);
    themedButton(ui, home, "YesButton", exit, {bottom, {-200.0f, 110.0f}, {340.0f, 130.0f}}, "YES",
                 [self] { if (self) self->onExit(); });
    // The focus starts on NO, so a confirm pressed as the menu opens keeps the player in the game.
    UiFactory::focusFirst(themedButton(ui, home, "NoButton", exit, {bottom, {200.0f, 110.0f}, {340.0f, 130.0f}}, "NO",
                                       [self] { if (self) self->hideExitMenu(); }));
    home.exitMenu = exit.parent();

    engine::GameObject& notice = prompt(ui, home, canvas, "NoticeMenu", "CHALLENGE", "", 620.0f);
    // The notice is built with an empty line, and home keeps the text to fill it in. Child 1 is
    // the line, as prompt() lays it out.
    home.noticeLine = notice.child(1).getComponent<engine::UIText>();
    themedButton(ui, home, "OkButton", notice, {bottom, {0.0f, 110.0f}, {340.0f, 130.0f}}, "OK",
                 [self] { if (self) self->hideNotice(); });
    home.noticeMenu = notice.parent();
}

/// The desktop's share sheet: hidden until the device is asked to share.
void sharePanel(UiFactory& ui, HomeManager& home, engine::GameObject& canvas) {
    engine::GameObject& holder = ui.fill("Share", canvas);
    // The component sits on the holder and not on the menu it is given as `panel`, so switching
    // the menu off leaves the component's own object on.
    auto& share = holder.addComponent<SharePanel>();
    home.sharePanel = &share;
    engine::GameObject& panel = prompt(ui, home, holder, "SharePanel", "", "", 820.0f);
    engine::GameObject& menu = *panel.parent();
    share.panel = &menu;
    share.titleText = panel.child(0).getComponent<engine::UIText>();
    engine::GameObject& line = panel.child(1);
    // The prompt's line is made larger to hold a whole message: 800 wide leaves 50 on either side
    // of the 900 panel.
    line.getComponent<engine::RectTransform>()->sizeDelta = {800.0f, 380.0f};
    line.getComponent<engine::RectTransform>()->anchoredPosition = {0.0f, -380.0f};
    share.messageText = line.getComponent<engine::UIText>();
    share.messageText->fontSize = 40.0f;
    const engine::Ref<SharePanel> panelRef(&share);
    engine::GameObject& copy = themedButton(ui, home, "CopyButton", panel, {bottom, {-220.0f, 120.0f}, {320.0f, 130.0f}},
                                            SharePanel::copyText, [panelRef] { if (panelRef) panelRef->copyMessage(); });
    share.copyLabel = copy.getComponentInChildren<engine::UIText>(true);
    themedButton(ui, home, "EmailButton", panel, {bottom, {220.0f, 120.0f}, {320.0f, 130.0f}}, "E-mail",
                 [panelRef] { if (panelRef) panelRef->sendEmail(); });
    engine::GameObject& close = ui.button("CloseButton", panel, {{1.0f, 1.0f}, {-40.0f, -40.0f}, {110.0f, 110.0f}}, "X",
                                          [panelRef] { if (panelRef) panelRef->hide(); });
    close.getComponent<engine::UIImage>()->sprite = "circle";
    home.buttonBackground.emplace_back(close.getComponent<engine::UIImage>());
    home.buttonText.emplace_back(close.getComponentInChildren<engine::UIText>(true));
}

// HomeManager comes first because the helpers write into it and the handlers capture `self`.
// Prompts and the share panel come after the plain controls so that they open over them; a new
// control belongs before prompts().
void buildHome(engine::World& world) {
    engine::GameObject& object = world.createObject("HomeManager");
    auto& home = object.addComponent<HomeManager>();
    const Self self(&home);
    home.levelChanger = &world.createObject("LevelChanger").addComponent<LevelChanger>();
    buildStage(world, home);
    UiFactory ui(world);
    engine::GameObject& canvas = ui.canvas("Canvas");
    header(ui, home, canvas);
    controls(ui, home, canvas, self);
    specialButtons(ui, home, canvas, self);
    soundSwitches(ui, home, canvas);
    prompts(ui, home, canvas, self);
    sharePanel(ui, home, canvas);
    ui.fadeIn();
    ui.menuKeys();
}

}  // namespace

// Builds the same scene whatever name it is asked for. The manager's values are set before
// buildHome, so the home screen's objects are created with them already in place.
engine::SceneResult LauncherScene::build(engine::World& world, std::string_view sceneName) {
    (void)sceneName;
    // The services object comes first so that its creation steps finish before any screen
    // of this scene reads the mirrors.
    engine::GameObject& services = world.createObject("GameManager");
    auto& manager = services.addComponent<GameManager>();
    manager.totalLevel = GameScenes::levelCount(world);
    manager.playerSkinIndex = playerSkinIndex;
    manager.playerIndex = playerIndex;
    buildHome(world);
    return {};
}

}  // namespace quorbel
