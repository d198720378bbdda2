#pragma once
// The world: every object of the running game, the frame loop and the engine services the
// game reads (time, input, random, log, completion queue, scenes, templates).
//
// One frame, always in this order:
//   1. pollers, then queued completions   2. input   3. start() of new behaviours
//   4. physics stage   5. update()   6. due waits   7. lateUpdate()   8. draw hook
//   9. removal of destroyed objects, then the asked-for scene switch.
//
// Only one world is alive at a time (World::current()); handles carry the world's serial, so a
// handle kept in a static from an earlier world reads as empty.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Input.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/MainThreadQueue.hpp"
#include "platform/core/PhysicsStage.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/SceneRegistry.hpp"
#include "platform/core/Time.hpp"
#include "platform/core/WaitList.hpp"

namespace engine {

class FrameStats;
class Resources;

struct WorldSettings {
    std::uint64_t seed = 0;
};

class World {
public:
    explicit World(WorldSettings settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The live world, or nullptr.
    static World* current();
    /// Registers a function run whenever a world is created, so static shared instances of
    /// game classes start cleared in every world.
    static void addStaticReset(void (*reset)());

    // --- objects -------------------------------------------------------------------------
    /// Makes an active object, at the roots or under `parent`.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    /// Makes a template object: stored outside the scene, never active, kept across loads.
    GameObject& createTemplate(std::string name);
    /// Copies `original` (a template or a scene object) with its children and components.
    /// The copy's components awake once the whole copy exists.
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
    /// As instantiate(), placing the copy at a world position and rotation.
    GameObject& instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                            GameObject* parent = nullptr);
    /// Marks an object and its tree for removal at the end of the frame.
    void destroy(GameObject& object);
    /// Marks one component for removal at the end of the frame.
    void destroy(Component& component);
    /// Root objects of the scene (templates excluded), in order.
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // --- lookups (active scene objects only) -------------------------------------------------
    /// First active object named `name`, depth first; "A/B" finds child B of root A.
    GameObject* find(std::string_view name) const;
    /// First active object with the tag.
    GameObject* findWithTag(std::string_view tag) const;
    /// Every active object with the tag.
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    /// Grows whenever a game object is made (or copied) or given a tag: what a search of the
    /// scene by tag found is whole while this stays the same, so a frame need not search again
    /// (what it found may have gone since: hold it by Ref).
    std::uint32_t objectsVersion() const { return objectsVersion_; }
    /// First component of type T on an active object (or any object with `includeInactive`).
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    /// Every component of type T.
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;

    // --- scenes ------------------------------------------------------------------------------
    SceneRegistry& scenes() { return scenes_; }
    /// Asks for `name` to be loaded after the current frame.
    void loadScene(std::string name);
    /// True from loadScene() until the switch is made (or failed) after the frame.
    bool sceneSwitchAsked() const { return sceneRequested_; }
    /// Loads `name` now (outside a frame: start-up, tests). False, with the reason in
    /// lastSceneError(), when no such scene exists or its builder failed; nothing half-built stays.
    bool loadSceneNow(std::string_view name);
    const std::string& sceneName() const { return sceneName_; }
    /// The reason the last failed scene load gave, empty when none failed.
    const std::string& lastSceneError() const { return sceneError_; }
    /// The scene loaded in place of one asked for with loadScene() that fails to load, so a
    /// bad switch never leaves the world without a scene; empty: none.
    void setFallbackScene(std::string name) { fallbackScene_ = std::move(name); }

    // --- frame -------------------------------------------------------------------------------
    /// Runs one frame of `seconds` real time.
    void runFrame(float seconds);
    /// Adds a function run at the start of every frame, before completions (service polling).
    void addPoller(std::function<void()> poller);
    /// Installs the physics stage (owned by the world).
    void setPhysics(std::unique_ptr<PhysicsStage> physics);
    PhysicsStage* physics() const { return physics_.get(); }
    /// Sets what draws a frame (windowed only).
    void setDrawHook(std::function<void()> draw) { draw_ = std::move(draw); }
    /// Something draws the frames (a window or a page): what only shows on screen, such as a
    /// fade between scenes, is worth its frames.
    bool drawsFrames() const { return static_cast<bool>(draw_); }
    /// Times every frame from here on into `stats` (nullptr: stop); it must outlive its use.
    void measureFrames(FrameStats* stats) { frameStats_ = stats; }

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    MainThreadQueue& queue() { return queue_; }
    Resources& resources() { return *resources_; }
    WaitList& waits() { return waits_; }

    // --- services ----------------------------------------------------------------------------
    /// Makes a service reachable by type (store, remote client, ads, device...).
    template <class T>
    void provide(std::shared_ptr<T> service);
    /// The service of type T, or nullptr when none was provided.
    template <class T>
    T* service() const;
    /// The service of type T as shared ownership (for completions that may outlive objects).
    template <class T>
    std::shared_ptr<T> serviceShared() const;

    // --- engine internals (used by GameObject, Component, Ref) -------------------------------
    /// Registry lookup; nullptr when the id is stale.
    Object* resolve(ObjectId id) const;
    std::uint32_t serial() const { return serial_; }
    void componentAttached(Component& component);
    /// A game object was made or given a tag (see objectsVersion()).
    void objectsChanged() { ++objectsVersion_; }
    void activationChanged(Component& component);
    std::vector<std::unique_ptr<GameObject>>& rootsForReparenting() { return roots_; }
    /// Removes a template now (templates get no calls, so nothing is deferred).
    void destroyTemplate(GameObject& object);
    /// Holds awake() calls until the outermost batch ends (scene builds, template copies).
    void beginAwakeBatch();
    void endAwakeBatch();

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };

    void registerObject(Object& object);
    void unregisterObject(Object& object);
    void awakeComponent(Component& component);
    void refreshEnabled(Component& component);
    GameObject& copyTree(const GameObject& original, GameObject* parent);
    void markTree(GameObject& object);
    void finalizeTree(GameObject& object);
    void finalizeComponent(Component& component);
    void deleteRemoved(const std::vector<GameObject*>& removed);
    void removeDestroyed();
    void switchSceneIfAsked();
    void destroyScene();
    void runStarts();
    void runUpdates(bool late);
    void forEachComponent(bool includeInactive, const std::function<bool(Component&)>& visit) const;
    bool alive(ObjectId id) const;

    static inline World* current_ = nullptr;

    std::uint32_t serial_;
    std::uint32_t objectsVersion_ = 0;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::unique_ptr<GameObject>> templates_;
    std::vector<Behaviour*> behaviours_;
    std::vector<ObjectId> startQueue_;
    std::vector<ObjectId> awakeQueue_;
    // Where each batch being released begins in awakeQueue_: a batch opened by an awake() call
    // during a release releases only what it queued itself.
    std::vector<std::size_t> batchStarts_;
    std::vector<ObjectId> destroyQueue_;
    int batchDepth_ = 0;
    bool behavioursRemoved_ = false;

    Time time_;
    Input input_;
    Random random_;
    Log log_;
    MainThreadQueue queue_;
    SceneRegistry scenes_;
    WaitList waits_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<PhysicsStage> physics_;
    std::vector<std::function<void()>> pollers_;
    std::function<void()> draw_;
    FrameStats* frameStats_ = nullptr;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;

    std::string sceneName_;
    std::string sceneRequest_;
    bool sceneRequested_ = false;
    std::string sceneError_;
    std::string fallbackScene_;
};

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    forEachComponent(includeInactive, [&](Component& c) {
        found = dynamic_cast<T*>(&c);
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    forEachComponent(includeInactive, [&](Component& c) {
        if (auto* t = dynamic_cast<T*>(&c)) found.push_back(t);
        return true;
    });
    return found;
}

template <class T>
void World::provide(std::shared_ptr<T> service) {
    services_[std::type_index(typeid(T))] = std::move(service);
}

template <class T>
T* World::service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
}

template <class T>
std::shared_ptr<T> World::serviceShared() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : std::static_pointer_cast<T>(it->second);
}

/// RAII awake batch: components added inside awake together when it ends.
class AwakeBatch {
public:
    explicit AwakeBatch(World& world) : world_(world) { world_.beginAwakeBatch(); }
    ~AwakeBatch() { world_.endAwakeBatch(); }
    AwakeBatch(const AwakeBatch&) = delete;
    AwakeBatch& operator=(const AwakeBatch&) = delete;

private:
    World& world_;
};

}  // namespace engine
