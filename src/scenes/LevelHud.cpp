#include "scenes/LevelHud.hpp"

#include <array>
#include <cstdint>
#include <memory>

#include "ambient/RotateBackground.hpp"
#include "platform/core/World.hpp"
#include "platform/effects/ParticleEffect.hpp"
#include "platform/graphics/Material.hpp"
#include "platform/ui/Animator.hpp"
#include "run/ContinueCountdown.hpp"
#include "run/DiamondAnimation.hpp"
#include "run/RewardCountUp.hpp"
#include "run/FlashCallout.hpp"
#include "run/LetGoHint.hpp"
#include "run/StartHint.hpp"
#include "platform/ui/UIButton.hpp"
#include "platform/ui/UIImage.hpp"
#include "platform/graphics/Camera.hpp"
#include "platform/ui/UIText.hpp"
#include "run/LevelManager.hpp"
#include "scenes/GhostHud.hpp"
#include "scenes/LevelData.hpp"
#include "scenes/LevelHudFlashFeel.hpp"
#include "scenes/LevelHudHitFeedback.hpp"
#include "scenes/LevelHudNearMiss.hpp"
#include "scenes/UiFactory.hpp"

namespace quorbel {

namespace {

constexpr glm::vec2 top{0.5f, 1.0f};
constexpr glm::vec2 centre{0.5f, 0.5f};
constexpr glm::vec2 bottom{0.5f, 0.0f};
// A loss shows one of the sad faces, a win one of the happy ones.
constexpr std::array<const char*, 3> lossFaces = {"emoji-sad", "emoji-dizzy", "emoji-surprised"};
constexpr std::array<const char*, 2> winFaces = {"emoji-wink", "emoji-happy"};

/// Child 3 of a menu: faces, all hidden until the controller picks one.
template <std::size_t N>
void emojiGroup(UiFactory& ui, engine::GameObject& menu, const std::array<const char*, N>& faces) {
    engine::GameObject& group = ui.rect("Emojis", menu, {centre, {0, 270}, {260, 260}});
    for (const char* face : faces) ui.image(face, group, {centre, {0, 0}, {260, 260}}, face).gameObject().setActive(false);
}

void progressMenu(UiFactory& ui, engine::GameObject& canvas, LevelManager& m) {
    // Below the pause button and the diamond counter, which sit in the top corners.
    engine::GameObject& menu = ui.rect("LevelProgress", canvas, {top, {0, -290}, {860, 120}});
    m.levelProgressMenu = &menu;
    m.backgroundImage = &ui.image("Bar", menu, {centre, {0, 0}, {600, 36}}, "rounded");
    engine::UIImage& fill = ui.image("BarFill", menu, {centre, {0, 0}, {600, 36}}, "rounded");
    fill.fillMethod = engine::FillMethod::Horizontal;
    fill.setFillAmount(0.0f);
    m.levelProgressImage = &fill;
    m.progressImage = &fill;
    // Taller than the bar, so it shows whatever the fill's colour; the tick sits in a rim of
    // the background colour, so it reads where the road passes behind the bar too.
    engine::UIImage& best = ui.image("BestMark", menu, {centre, {0, 0}, {20, 74}}, "rounded");
    ui.image("Tick", best.gameObject(), {centre, {0, 0}, {10, 64}}, "rounded");
    best.gameObject().setActive(false);
    m.bestProgressMark = &best;
    m.allImage.push_back(&ui.image("CurrentBadge", menu, {centre, {-370, 0}, {110, 110}}, "circle"));
    engine::UIText& current = ui.text("CurrentLevel", menu, {centre, {-370, 0}, {110, 110}}, "1", 54);
    m.allImage.push_back(&ui.image("NextBadge", menu, {centre, {370, 0}, {110, 110}}, "circle"));
    engine::UIText& next = ui.text("NextLevel", menu, {centre, {370, 0}, {110, 110}}, "2", 54);
    m.currentLevelNumber = &current;
    m.currentLevelText = &current;
    m.nextLevelNumber = &next;
    m.nextLevelText = &next;
}

// Backdrop, fill and bolt are children 0, 1 and 2. The manager gets the group and not the fill, so
// a new image must go after these three to leave the indexes alone.
void flashMeter(UiFactory& ui, engine::GameObject& canvas, LevelManager& m) {
    engine::GameObject& meter = ui.rect("Flash", canvas, {bottom, {0, 260}, {640, 70}});
    ui.image("Backdrop", meter, {centre, {0, 0}, {640, 70}}, "rounded");
    engine::UIImage& fill = ui.image("Fill", meter, {centre, {0, 0}, {640, 70}}, "rounded");
    fill.fillMethod = engine::FillMethod::Horizontal;
    fill.setFillAmount(0.0f);
    ui.image("Bolt", meter, {centre, {-360, 0}, {90, 90}}, "bolt");
    m.flash = &meter;
}

void pauseButton(UiFactory& ui, engine::GameObject& canvas, LevelManager& m, engine::Ref<LevelManager> self) {
    m.pauseButton = &ui.button("PauseButton", canvas, {{0.0f, 1.0f}, {110, -110}, {120, 120}}, "II",
                               [self] { if (self) self->showPauseMenu(); });
    // Escape and a controller's B pause; the run's own keys must not land the focus on it.
    m.pauseButton->getComponent<engine::UIButton>()->focusable = false;
}

/// Built last: it opens over every other menu, and its shade keeps taps from the ones below.
void pauseMenu(UiFactory& ui, engine::GameObject& canvas, LevelManager& m, engine::Ref<LevelManager> self) {
    engine::GameObject& menu = ui.fill("PauseMenu", canvas);
    ui.shade("Shade", menu, {0, 0, 0, 0.55f}).blocksTaps = true;
    m.allText.push_back(&ui.text("Title", menu, {centre, {0, 320}, {800, 140}}, "PAUSED", 110));
    UiFactory::focusFirst(
        ui.button("Resume", menu, {centre, {0, 60}, {520, 150}}, "RESUME", [self] { if (self) self->resumeGame(); }));
    ui.button("Restart", menu, {centre, {0, -130}, {520, 150}}, "RESTART", [self] { if (self) self->restartGame(); });
    ui.button("Home", menu, {centre, {0, -320}, {520, 150}}, "HOME", [self] { if (self) self->gotohome(); });
    m.pauseMenu = &menu;
}

void continueMenu(UiFactory& ui, engine::GameObject& canvas, LevelManager& m, engine::Ref<LevelManager> self) {
    engine::GameObject& menu = ui.fill("ContinueMenu", canvas);
    engine::UIImage& countdown = ui.image("Countdown", menu, {centre, {0, 260}, {360, 360}}, "ring");
    countdown.fillMethod = engine::FillMethod::Radial360;
    m.videoProgress = &countdown;
    engine::GameObject& offer = ui.rect("Offer", menu, {centre, {0, -80}, {620, 170}});
    // A ring the theme paints to divide the fill from whatever it lies on (road or sky).
    ui.image("Rim", offer, {centre, {0, 0}, {644, 194}}, "rounded");
    m.videoBackground = &ui.image("Background", offer, {centre, {0, 0}, {620, 170}}, "rounded");
    m.videoIcon = &ui.image("Icon", offer, {centre, {-220, 0}, {100, 100}}, "video");
    m.videoText = &ui.text("Label", offer, {centre, {50, 0}, {420, 120}}, "CONTINUE", 70);
    auto& take = offer.addComponent<engine::UIButton>();
    take.focusFirst = true;
    take.onClick.attach([self] { if (self) self->showRewordVideoAd(); });
    ui.button("NoThanks", menu, {centre, {0, -320}, {420, 110}}, "No thanks", [self] { if (self) self->noThanks(); });
    menu.addComponent<ContinueCountdown>();
    m.cotinueMenu = &menu;
}

void restartMenu(UiFactory& ui, engine::GameObject& canvas, LevelManager& m, engine::Ref<LevelManager> self) {
    engine::GameObject& menu = ui.fill("RestartMenu", canvas);
    // Under the level's progress bar (top -290, 120 high) on a 1080 x 1920 canvas.
    m.allText.push_back(&ui.text("Title", menu, {centre, {0, 480}, {900, 160}}, "OOPS!", 130));
    engine::UIText& line = ui.text("Progress", menu, {centre, {0, 80}, {900, 110}}, "0% Complete", 80);
    m.levelProgressPer = &line;
    m.allText.push_back(&line);
    UiFactory::focusFirst(
        ui.button("Restart", menu, {centre, {0, -200}, {560, 160}}, "TRY AGAIN", [self] { if (self) self->restartGame(); }));
    emojiGroup(ui, menu, lossFaces);
    ui.button("Home", menu, {centre, {0, -400}, {420, 120}}, "HOME", [self] { if (self) self->gotohome(); });
    m.restartMenu = &menu;
}

void finishMenu(UiFactory& ui, engine::GameObject& canvas, LevelManager& m, engine::Ref<LevelManager> self) {
    engine::GameObject& menu = ui.fill("FinishMenu", canvas);
    engine::UIText& title = ui.text("Title", menu, {centre, {0, 480}, {1040, 160}}, "", 104);
    m.finishGameText = &title;
    m.allText.push_back(&title);
    UiFactory::focusFirst(
        ui.button("Next", menu, {centre, {0, -220}, {560, 160}}, "NEXT", [self] { if (self) self->NextLevel(); }));
    ui.rect("Stars", menu, {centre, {0, 480}, {600, 100}});
    emojiGroup(ui, menu, winFaces);
    m.finishMenu = &menu;
}

void rewardPanel(UiFactory& ui, engine::GameObject& canvas, LevelManager& m, const LevelData& level) {
    const UiDiamondCounter diamonds = ui.diamondCounter(canvas, -110.0f, "x 0", false);
    engine::GameObject& counter = diamonds.counter;
    m.allImage.push_back(&diamonds.icon);
    engine::UIText& score = diamonds.score;
    m.diamondScoreText = &score;
    m.diamondText = &score;
    m.diamonScoreMenu = &counter;

    engine::GameObject& panel = ui.fill("DiamondMenu", canvas, false);
    // The body stands under the finish arch at the middle of the screen (canvas y about -130):
    // the gem and the amount keep above it and the buttons below, so it shows between them.
    engine::UIImage& shine = ui.image("Shine", panel, {centre, {0, 330}, {900, 900}}, "rays");
    shine.gameObject().addComponent<RotateBackground>();
    m.backgroundShine = &shine;
    ui.image("Diamond", panel, {centre, {0, 330}, {300, 300}}, "diamond");
    engine::UIText& amount = ui.text("Amount", panel, {centre, {0, 110}, {600, 120}}, "+" + std::to_string(level.diamonds), 90);
    m.allText.push_back(&amount);
    auto& reward = panel.addComponent<DiamondAnimation>();
    panel.addComponent<RewardCountUp>().amount = &amount;
    reward.totalDiamond = level.diamonds;
    const engine::Ref<DiamondAnimation> panelRef(&reward);
    engine::GameObject& claim = ui.button("Claim", panel, {centre, {0, -470}, {600, 160}}, "CLAIM x2",
                                          [panelRef] { if (panelRef) panelRef->addDiamond(); });
    UiFactory::focusFirst(claim);
    m.diamondButtonImage = claim.getComponent<engine::UIImage>();
    m.diamondButtonText = claim.getComponentInChildren<engine::UIText>(true);
    engine::GameObject& decline = ui.button("NoThanks", panel, {centre, {0, -660}, {420, 110}}, "No thanks",
                                            [panelRef] { if (panelRef) panelRef->noThanks(); });
    reward.claimButton = &claim;
    reward.noThanksButton = &decline;
    // The show animation: its end credits the diamonds.
    auto& animator = panel.addComponent<engine::Animator>();
    animator.addState(engine::AnimatorState{.name = "Idle"});
    animator.addState(engine::AnimatorState{.name = "Show", .duration = 1.0f, .endEvent = "hideDiamonds", .next = "Idle"});
    animator.addTrigger("showDiamond", "Show");
    animator.setDefaultState("Idle");
    m.diamondMenu = &panel;
}

/// Confetti over the finish arch, falling in five colours from both posts while the level's
/// completion shows (the controller shows and hides the object).
engine::GameObject& celebration(engine::World& world) {
    engine::GameObject* finish = world.find("Finish");
    engine::GameObject& burst = world.createObject("Celebration", finish);
    burst.transform().setLocalPosition({0.0f, 3.4f, 0.0f});
    constexpr engine::Color colours[] = {
        {1.0f, 0.84f, 0.2f, 1.0f}, {1.0f, 0.35f, 0.55f, 1.0f}, {0.3f, 0.8f, 1.0f, 1.0f}, {0.55f, 1.0f, 0.45f, 1.0f},
        {1.0f, 1.0f, 1.0f, 1.0f}};
    auto material = std::make_shared<engine::Material>("Confetti");
    std::uint64_t seed = 1;
    for (const engine::Color& colour : colours) {
        for (float side : {-1.6f, 1.6f}) {
            engine::GameObject& emitter = world.createObject("Confetti", &burst);
            emitter.transform().setLocalPosition({side, 0.0f, 0.0f});
            auto& effect = emitter.addComponent<engine::ParticleEffect>();
            effect.startColor = colour;
            effect.emissionRate = 24.0f;
            effect.lifetime = 1.6f;
            effect.startSize = 0.28f;
            effect.startSpeed = 6.0f;
            effect.acceleration = {0.0f, -9.0f, 0.0f};
            effect.maxParticles = 60;
            effect.material = material;
            effect.seed(seed++);
        }
    }
    burst.setActive(false);
    return burst;
}

/// The first levels' lessons: "LET GO" as the runner nears the stripe on the road, and the
/// flash named when it first comes. Both are painted like the start line.
void teachingLines(engine::World& world, UiFactory& ui, engine::GameObject& canvas, LevelManager& manager) {
    manager.letGoText = &ui.text("LetGo", canvas, {bottom, {0, 520}, {900, 120}}, "LET GO", 80);
    manager.letGoText->gameObject().setActive(false);
    if (engine::GameObject* marker = world.find("LetGoMarker")) {
        if (auto* hint = marker->getComponent<LetGoHint>()) hint->label = &manager.letGoText->gameObject();
    }
    engine::GameObject& callout = ui.rect("FlashCallout", canvas, {bottom, {0, 700}, {1000, 120}});
    callout.addComponent<FlashCallout>();
    manager.flashText = &ui.text("Line", callout, {centre, {0, 0}, {1000, 120}}, "FLASH! SMASH THROUGH", 72);
    manager.flashText->gameObject().setActive(false);
}

}  // namespace

void LevelHud::build(engine::World& world, LevelManager& manager, const LevelData& level) {
    UiFactory ui(world);
    const engine::Ref<LevelManager> self(&manager);
    // Obstacles read by their stripes as well as their colour: a player who can't tell the
    // theme's obstacle colour from its road still sees what to dodge.
    if (manager.Obstacle) manager.Obstacle->striped = true;
    engine::GameObject& canvas = ui.canvas("Canvas");
    progressMenu(ui, canvas, manager);
    manager.startText = &ui.text("Start", canvas, {bottom, {0, 520}, {900, 120}}, "HOLD TO RUN", 80);
    manager.startText->gameObject().addComponent<StartHint>();
    teachingLines(world, ui, canvas, manager);
    flashMeter(ui, canvas, manager);
    // Over the road and the meters, under every menu.
    auto& feedback = canvas.addComponent<LevelHudHitFeedback>();
    feedback.flash = &ui.shade("HitFlash", canvas, {1, 1, 1, 0});
    feedback.camera = world.find("Main Camera");
    engine::GameObject* cameraObject = world.find("Main Camera");
    // What the body has run past fades as the camera reaches it, instead of sweeping a
    // close-up of itself under the meter and the buttons (the camera is some 12 m off the body).
    if (auto* camera = cameraObject != nullptr ? cameraObject->getComponent<engine::Camera>() : nullptr) camera->fadeNear = 7.0f;
    LevelHudFlashFeel::build(canvas, cameraObject != nullptr ? cameraObject->getComponent<engine::Camera>() : nullptr);
    auto& nearMiss = canvas.addComponent<LevelHudNearMiss>();
    nearMiss.popup = &ui.text("NearMiss", canvas, {centre, {0, 330}, {700, 140}}, "CLOSE!", 96);
    nearMiss.popup->gameObject().setActive(false);
    manager.allText.push_back(nearMiss.popup);
    rewardPanel(ui, canvas, manager, level);
    pauseButton(ui, canvas, manager, self);
    continueMenu(ui, canvas, manager, self);
    restartMenu(ui, canvas, manager, self);
    finishMenu(ui, canvas, manager, self);
    GhostHud::build(ui, canvas, manager);
    pauseMenu(ui, canvas, manager, self);
    manager.particalsObject = &celebration(world);
    ui.fadeIn();
    ui.menuKeys();
}

}  // namespace quorbel
