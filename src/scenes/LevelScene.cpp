/*
 * Assembles a playable level from its data: path and road, finish, obstacles, controller, camera,
 * UI and scenery. build() turns a scene name into a level file and hands the loaded data to
 * buildFrom(), which also takes levels made in code. The path comes first, because the finish, the
 * obstacles and the start gate take their positions and headings from it. The LevelManager is then
 * given its references before the UI is built around it. Failures travel back as a SceneResult and
 * end the build where they occur.
 */
#include "scenes/LevelScene.hpp"

#include <algorithm>
#include <cmath>

#include "ambient/CameraMovement.hpp"
#include "ambient/Rotator.hpp"
#include "level/Explode.hpp"
#include "level/GetPathPoint.hpp"
#include "level/ObstacleMotion.hpp"
#include "level/ObstacleThree.hpp"
#include "run/LetGoHint.hpp"
#include "level/PathGenerate.hpp"
#include "level/PlayerMovement.hpp"
#include "platform/core/Resources.hpp"
#include "platform/core/World.hpp"
#include "platform/graphics/Camera.hpp"
#include "platform/graphics/MaterialLibrary.hpp"
#include "platform/graphics/MeshRenderer.hpp"
#include "platform/graphics/Primitives.hpp"
#include "platform/path/BezierPathComponent.hpp"
#include "platform/path/RoadMeshComponent.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "run/LevelChanger.hpp"
#include "run/LevelManager.hpp"
#include "scenes/LevelData.hpp"
#include "scenes/LevelFile.hpp"
#include "scenes/LevelHud.hpp"
#include "scenes/RoadsideScenery.hpp"
#include "services/GameScenes.hpp"
#include "services/SkinTemplates.hpp"
#include "sound/LevelSounds.hpp"

namespace quorbel {

namespace {

// The library must be registered as a service before a level is built, since every mesh made here
// looks up its material through it.
engine::MaterialLibrary& materials(engine::World& world) {
    auto* library = world.service<engine::MaterialLibrary>();
    assert(library != nullptr && "the world needs a material library");
    return *library;
}

// The mesh may be null: the road object starts without one and is handed to the road builder.
engine::GameObject& makeMesh(engine::World& world, const char* name, engine::GameObject* parent,
                             std::shared_ptr<const engine::Mesh> mesh, const char* material) {
    engine::GameObject& o = world.createObject(name, parent);
    auto& renderer = o.addComponent<engine::MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.materials = {materials(world).get(material)};
    return o;
}

/// Heading of the path at distance `d`, about the vertical only.
glm::quat headingAt(const engine::VertexPath& path, float d) {
    const glm::vec3 forward = path.directionAtDistance(d, engine::EndOfPathInstruction::Stop);
    // Dropping forward.y keeps whatever stands on a slope upright. A path running along +x gives
    // atan2(1, 0), a quarter turn that takes local +z to +x.
    return glm::angleAxis(std::atan2(forward.x, forward.z), glm::vec3(0, 1, 0));
}

/// The template named `name` among the loaded obstacle templates.
engine::GameObject* findTemplate(const std::vector<engine::GameObject*>& templates, const std::string& name) {
    // The first match wins; null tells the caller that the name is unknown.
    for (engine::GameObject* t : templates) {
        if (t->name() == name) return t;
    }
    return nullptr;
}

/// Scales the pace of every moving part of a group and starts it `phase` into its cycle.
void tuneMotion(engine::GameObject& group, float speed, float phase) {
    // Speeds are multiplied, not replaced, so parts that turn at different rates keep their ratio.
    // A phase of 0.25 turns a rotator 90 degrees about its own axis.
    for (Rotator* r : group.getComponentsInChildren<Rotator>(true)) {
        r->speed *= speed;
        r->transform().rotate(r->axis() * (phase * 360.0f));
    }
    for (ObstacleMotion* m : group.getComponentsInChildren<ObstacleMotion>(true)) {
        m->speed *= speed;
        // Added to the part's own phase, so parts of one group stay offset from each other.
        m->phase += phase;
    }
}

/// The run as its sounds follow it: the level controller and the body of this scene.
LevelSounds::Heard heardRun() {
    // Without a level controller the defaults go back untouched, and heard.level is set only once
    // one is found.
    LevelSounds::Heard heard;
    const LevelManager* level = LevelManager::manager.get();
    const PlayerMovement* body = PlayerMovement::movement.get();
    if (level == nullptr) return heard;
    heard.level = true;
    heard.flashed = level->isFlashed;
    heard.meter = level->currentValue;
    heard.live = body != nullptr && level->isGameStart && !level->isGamePaused && !body->isGameOver &&
                 body->gameObject().activeInHierarchy();
    // A live run with the body standing still is not running, and its speed then keeps the
    // default.
    heard.running = heard.live && body->Speed > 0.0f;
    if (heard.running) heard.speed = body->Speed;
    return heard;
}

}  // namespace

// The name, then the file, are checked before any object is created, so either failure leaves the
// world as it was.
engine::SceneResult LevelScene::build(engine::World& world, std::string_view sceneName) {
    const auto number = GameScenes::levelNumber(sceneName);
    if (!number) return engine::SceneResult::failure("no level scene named \"" + std::string(sceneName) + "\"");
    LevelData level;
    std::string error;
    const std::filesystem::path file = GameScenes::levelFile(GameScenes::assetsDir(world), *number);
    if (!LevelFile::load(file, level, error)) return engine::SceneResult::failure(error);
    return buildFrom(world, level);
}

engine::SceneResult LevelScene::buildFrom(engine::World& world, const LevelData& level) {
    // Content first: a missing skin or obstacle template stops the load before anything exists.
    if (auto skins = world.resources().loadAll(SkinTemplates::folder); !skins.ok()) return engine::SceneResult::failure(skins.error);

    engine::GameObject& pathObject = world.createObject("Level");
    auto& path = pathObject.addComponent<engine::BezierPathComponent>(
        level.anchors, engine::BezierPathSettings{}, engine::VertexPathSettings{.spacing = level.pathSpacing});
    engine::GameObject& roadObject = makeMesh(world, "Road", nullptr, nullptr, "Road");
    // buildFinish() works out its width from the same roadWidth and roadStretches, so a change to
    // the road's width settings here has to be matched there.
    auto& roadBuilder = pathObject.addComponent<engine::RoadMeshComponent>(engine::RoadSettings{
        .width = level.roadWidth, .thickness = level.roadThickness, .flattenSurface = true,
        .textureTiling = level.textureTiling, .widths = level.roadStretches});
    roadBuilder.roadObject = &roadObject;
    auto& placement = pathObject.addComponent<PathGenerate>();
    pathObject.addComponent<GetPathPoint>().pathCreator = &path;

    engine::GameObject& startMarker = world.createObject("Start");
    world.createObject("StartLine", &startMarker);
    world.createObject("BodyStart", &startMarker);
    engine::GameObject& endMarker = world.createObject("End");
    placement.startMarker = &startMarker;
    placement.end = &endMarker;
    placement.roadMesh = &roadObject;

    buildFinish(world, level, pathObject);
    engine::GameObject& obstacles = world.createObject("Obstacles");
    // A failed placement ends the build here, before the controller, camera and UI exist.
    if (auto placed = placeObstacles(world, level, pathObject, obstacles); !placed.ok) return placed;
    buildLetGoMarker(world, level, path);
    engine::GameObject& pieces = world.createObject("Pieces");
    if (level.startGate) buildStartGate(world, path.path());

    engine::GameObject& control = world.createObject("LevelManager");
    auto& manager = control.addComponent<LevelManager>();
    // heardRun is a plain function that finds the controller and the body through their static
    // references at each call, so it can be handed over before the rest of the scene is wired.
    control.addComponent<LevelSounds>().listenTo(&heardRun);
    manager.pathCreator = &path;
    manager.pathGenerate = &placement;
    manager.expoldObjects = &pieces;
    engine::MaterialLibrary& library = materials(world);
    // Road, Player and Obstacle are the names makeMesh() is given for the road, the stripes and
    // the gate cubes, so renaming a material means changing both places.
    manager.road = library.get("Road");
    manager.player = library.get("Player");
    manager.Obstacle = library.get("Obstacle");
    manager.ObstacleTrails = library.get("ObstacleTrail");
    manager.playerTrail = library.get("PlayerTrail");
    buildCamera(world, level, manager);
    manager.levelChanger = &world.createObject("LevelChanger").addComponent<LevelChanger>();
    // By now the manager holds its path, materials, camera and level changer, so the UI builder
    // receives it already wired.
    LevelHud::build(world, manager, level);
    // Last, so every object of the play keeps its place in the world's order.
    auto& scenery = world.createObject("Scenery").addComponent<RoadsideScenery>();
    scenery.path = &path;
    scenery.roadWidth = level.roadWidth;
    return {};
}

void LevelScene::buildStartGate(engine::World& world, const engine::VertexPath& path) {
    // The gate stands where placement puts the start marker and the body (the path's first
    // point), facing down the road there; its cubes slide aside in that frame.
    engine::GameObject& gate = world.createObject("StartGate");
    gate.setTag("Parent");
    gate.transform().setPosition(path.point(0));
    gate.transform().setRotation(headingAt(path, 0.0f));
    auto& slide = gate.addComponent<ObstacleThree>();
    // The cubes sit 2.5 ahead of the start. With colliders 1 wide centred at 1.1 to either side,
    // they span 0.6 to 1.6 and leave a gap of 1.2 between them.
    for (float side : {1.0f, -1.0f}) {
        engine::GameObject& cube = makeMesh(world, side > 0 ? "GateRight" : "GateLeft", &gate,
                                            engine::Primitives::cube(), "Obstacle");
        cube.setTag("Obstacle");
        cube.transform().setLocalPosition({side * 1.1f, 0.5f, 2.5f});
        cube.addComponent<engine::BoxCollider>(glm::vec3(1.0f), engine::ColliderSettings{.isTrigger = true});
        cube.addComponent<Explode>();
        (side > 0 ? slide.cube1 : slide.cube2) = &cube;
    }
}

void LevelScene::buildLetGoMarker(engine::World& world, const LevelData& level, engine::BezierPathComponent& path) {
    engine::GameObject& marker = world.createObject("LetGoMarker");
    marker.addComponent<LetGoHint>().pathCreator = &path;
    // Two stripes across the deck in the runner's colour, the second a step nearer: a line to
    // let go at, read from the camera behind the runner. The hint places them when the run
    // starts, so they are as wide as the road's narrowest stretch allows.
    float narrowest = level.roadWidth;
    // stretch.y is a width. A road 4 wide with a stretch of 3 gives stripes of 3 * 0.85 = 2.55.
    for (const glm::vec2& stretch : level.roadStretches) narrowest = std::min(narrowest, stretch.y);
    for (float along : {0.0f, -1.1f}) {
        engine::GameObject& stripe = makeMesh(world, "Stripe", &marker, engine::Primitives::cube(), "Player");
        // Half the stripe's thickness of 0.06, so its underside lies level with the marker's
        // origin.
        stripe.transform().setLocalPosition({0.0f, 0.03f, along});
        stripe.transform().setLocalScale({narrowest * 0.85f, 0.06f, along == 0.0f ? 0.5f : 0.25f});
    }
}

void LevelScene::buildFinish(engine::World& world, const LevelData& level, engine::GameObject& pathObject) {
    const engine::VertexPath& path = pathObject.getComponent<engine::BezierPathComponent>()->path();
    // Level files are refused when the finish would not fit; a level built in code still gets one.
    const float at = std::max(0.0f, finishDistance(path.length()));
    engine::GameObject& finish = world.createObject("Finish");
    finish.setTag("Finish");
    finish.transform().setPosition(path.pointAtDistance(at, engine::EndOfPathInstruction::Stop));
    finish.transform().setRotation(headingAt(path, at));
    // As wide as the road where it stands (a stretch may run on to it).
    const float width = engine::roadWidthAt(engine::RoadSettings{.width = level.roadWidth, .widths = level.roadStretches}, at);
    // Centred at half its height, the trigger reaches from the path's level up to 3. It is 0.6
    // deep along the road, and being a trigger it does not block the body.
    finish.addComponent<engine::BoxCollider>(glm::vec3(width, 3.0f, 0.6f),
                                             engine::ColliderSettings{.isTrigger = true, .center = {0, 1.5f, 0}});
    // Made before RestPose so that the latter ends up as child 1; another child added between them
    // would shift that index.
    engine::GameObject& arch = world.createObject("Arch", &finish);
    // Puts the posts just outside the deck: a road 4 wide has them at 2.2 to either side.
    const float half = width * 0.5f + 0.2f;
    for (float side : {-half, half}) {
        engine::GameObject& post = makeMesh(world, "Post", &arch, engine::Primitives::cylinder(), "Finish");
        post.transform().setLocalPosition({side, 1.5f, 0.0f});
        post.transform().setLocalScale({0.25f, 1.5f, 0.25f});
    }
    engine::GameObject& banner = makeMesh(world, "Banner", &arch, engine::Primitives::cube(), "Finish");
    banner.transform().setLocalPosition({0.0f, 3.1f, 0.0f});
    // Reaches 0.15 past the centre of each post, 4.7 in all for a road 4 wide.
    banner.transform().setLocalScale({half * 2.0f + 0.3f, 0.5f, 0.15f});
    // Child 1: where the body comes to rest.
    engine::GameObject& rest = world.createObject("RestPose", &finish);
    // In the finish's frame, so 3 units beyond the line in the road's heading there, whichever way
    // the path turns.
    rest.transform().setLocalPosition({0.0f, 0.5f, 3.0f});
}

engine::SceneResult LevelScene::placeObstacles(engine::World& world, const LevelData& level,
                                               engine::GameObject& pathObject, engine::GameObject& container) {
    // A level without obstacles succeeds without loading the template folder.
    if (level.obstacles.empty()) return {};
    const auto templates = world.resources().loadAll(obstacleFolder);
    if (!templates.ok()) return engine::SceneResult::failure(templates.error);
    const engine::VertexPath& path = pathObject.getComponent<engine::BezierPathComponent>()->path();
    for (const ObstaclePlacement& o : level.obstacles) {
        engine::GameObject* original = findTemplate(templates.templates, o.prefab);
        if (original == nullptr) {
            return engine::SceneResult::failure("no obstacle template \"" + o.prefab + "\" in " + obstacleFolder);
        }
        const glm::quat heading = headingAt(path, o.distance);
        const glm::vec3 centre = path.pointAtDistance(o.distance, engine::EndOfPathInstruction::Stop);
        // The offset runs across the road, not along a world axis: on a path heading +z an offset
        // of 1.5 moves the group 1.5 towards +x, and on one heading +x it moves it towards -z. The
        // heading has no tilt, so the height stays that of the path.
        const glm::vec3 position = centre + heading * glm::vec3(o.offset, 0.0f, 0.0f);
        engine::GameObject& group = world.instantiate(*original, position, heading, &container);
        // Tunes the new group rather than the template, so several placements of one prefab can
        // each have their own speed and phase.
        tuneMotion(group, o.speed, o.phase);
    }
    return {};
}

engine::GameObject& LevelScene::buildCamera(engine::World& world, const LevelData& level, LevelManager& manager) {
    engine::GameObject& cameraObject = world.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    auto& camera = cameraObject.addComponent<engine::Camera>();
    manager.camera = &camera;
    cameraObject.transform().setEulerAngles({level.cameraPitch, 0.0f, 0.0f});
    // The level needs at least one anchor, as front() has no meaning on an empty list. The start
    // uses the same cameraOffset as the follow behaviour below, raised by 1 above the first
    // anchor.
    cameraObject.transform().setPosition(level.anchors.front() + glm::vec3(0.0f, 1.0f, 0.0f) + level.cameraOffset);
    auto& follow = cameraObject.addComponent<CameraMovement>();
    follow.offset = level.cameraOffset;
    follow.smoothSpeed = level.cameraSmoothSpeed;
    return cameraObject;
}

}  // namespace quorbel
