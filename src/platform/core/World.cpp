#include "platform/core/World.hpp"

#include <algorithm>
#include <cassert>

#include "platform/core/FrameStats.hpp"
#include "platform/core/Resources.hpp"

namespace engine {

namespace {
// Each world takes the next number, so a handle that stored an earlier world's serial no longer
// matches, even when its slot index and generation happen to exist in the new world.
std::uint32_t nextWorldSerial = 1;

std::vector<void (*)()>& staticResets() {
    static std::vector<void (*)()> resets;
    return resets;
}

// Every component added, awoken or removed passes here: its kind says what a cast would.
Behaviour* asBehaviour(Component& component) {
    return component.kind() == Component::Kind::Behaviour ? static_cast<Behaviour*>(&component) : nullptr;
}
}  // namespace

namespace detail {
// Ids repeat between worlds (the first object of each gets index 0, generation 1), so the serial
// is compared before the slot table is asked.
Object* resolveObject(std::uint32_t worldSerial, ObjectId id) {
    World* world = World::current();
    if (world == nullptr || worldSerial != world->serial() || !id) return nullptr;
    return world->resolve(id);
}

std::uint32_t worldSerialOf(const Object& object) { return object.world().serial(); }
}  // namespace detail

World::World(WorldSettings settings)
    : serial_(nextWorldSerial++), random_(settings.seed), resources_(std::make_unique<Resources>(*this)) {
    assert(current_ == nullptr && "only one world may be alive at a time");
    current_ = this;
    // Runs after current_ is set, so a reset function can already reach this world through
    // World::current().
    for (auto reset : staticResets()) reset();
}

World::~World() {
    // Scene objects get their onDisable/onDestroy calls, like at a scene switch; templates and
    // kept objects go too.
    for (auto& root : roots_) markTree(*root);
    // Done while current_, the resources and the physics stage still exist, because onDisable and
    // onDestroy may use them. A root that was already queued is simply found stale the second
    // time.
    removeDestroyed();
    while (!templates_.empty()) destroyTemplate(*templates_.back());
    resources_.reset();
    physics_.reset();
    queue_.clear();
    current_ = nullptr;
}

World* World::current() { return current_; }

// Registering does not run the function for a world that is already alive; it first runs when the
// next one is constructed.
void World::addStaticReset(void (*reset)()) { staticResets().push_back(reset); }

// --- registry --------------------------------------------------------------------------------

void World::registerObject(Object& object) {
    // Freed slots are reused, last freed first, before the table grows. Example: slot 3 at
    // generation 1 is freed and becomes generation 2; its next object gets id {3, 2}, and an old
    // {3, 1} resolves to nullptr.
    std::uint32_t index = 0;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back(Slot{});
    }
    slots_[index].object = &object;
    object.world_ = this;
    object.id_ = ObjectId{index, slots_[index].generation};
}

void World::unregisterObject(Object& object) {
    const ObjectId id = object.id_;
    // The pointer comparison makes a second call for the same object do nothing; otherwise the
    // index would enter freeSlots_ twice and two objects would share a slot.
    if (!id || id.index >= slots_.size() || slots_[id.index].object != &object) return;
    slots_[id.index].object = nullptr;
    // Generation 0 means empty; skip it when wrapping.
    if (++slots_[id.index].generation == 0) slots_[id.index].generation = 1;
    freeSlots_.push_back(id.index);
}

Object* World::resolve(ObjectId id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

// Stricter than resolve(): an object marked for destruction still resolves until it is removed,
// but stops being alive as soon as it is marked.
bool World::alive(ObjectId id) const {
    const Object* o = resolve(id);
    return o != nullptr && !o->isBeingDestroyed();
}

// --- creation --------------------------------------------------------------------------------

GameObject& World::createObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *object;
    registerObject(ref);
    if (parent != nullptr) {
        // Template state and activity come from the parent, so a child of a template is itself a
        // template and a child of an inactive object starts inactive. The keep flag is not
        // inherited, since scene removal reads it on roots.
        ref.parent_ = parent;
        ref.isTemplate_ = parent->isTemplate_;
        ref.activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    return ref;
}

GameObject& World::createTemplate(std::string name) {
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *object;
    registerObject(ref);
    ref.isTemplate_ = true;
    // Being inactive is what holds back awake() for components attached to a template; see
    // activationChanged().
    ref.activeInHierarchy_ = false;
    ref.keep_ = true;
    templates_.push_back(std::move(object));
    return ref;
}

void World::componentAttached(Component& component) {
    registerObject(component);
    // Template behaviours never get calls, and templates are deleted on the spot
    // (destroyTemplate), so they stay out of the frame's list.
    if (auto* b = asBehaviour(component); b != nullptr && !component.gameObject().isTemplate()) {
        b->frameIndex_ = behaviours_.size();
        behaviours_.push_back(b);
    }
    activationChanged(component);
}

// A component that has awoken only needs its enable state brought up to date. One that has not
// awakes when its object is active, even if the component itself is disabled. The same id may be
// queued twice in a batch; awakeComponent() ignores the second.
void World::activationChanged(Component& component) {
    if (component.awoken_) {
        refreshEnabled(component);
        return;
    }
    if (!component.gameObject().activeInHierarchy() || component.isBeingDestroyed()) return;
    if (batchDepth_ > 0) {
        awakeQueue_.push_back(component.id());
        return;
    }
    awakeComponent(component);
}

void World::awakeComponent(Component& component) {
    if (component.awoken_) return;
    component.awoken_ = true;
    component.awake();
    if (auto* b = asBehaviour(component); b != nullptr && !b->startQueued_) {
        b->startQueued_ = true;
        startQueue_.push_back(b->id());
    }
    refreshEnabled(component);
}

// Compares the wanted state with the last call made, so onEnable and onDisable strictly alternate,
// starting with onEnable. The flag changes before the callback, so a nested change made inside it
// sees the new state.
void World::refreshEnabled(Component& component) {
    const bool want = component.isActiveAndEnabled() && !component.isBeingDestroyed();
    if (want && !component.enableCalled_) {
        component.enableCalled_ = true;
        component.onEnable();
    } else if (!want && component.enableCalled_) {
        component.enableCalled_ = false;
        component.onDisable();
    }
}

void World::beginAwakeBatch() {
    // Only the outermost batch records a start; inner ones just raise the depth and their
    // components join the same release.
    if (batchDepth_++ == 0) batchStarts_.push_back(awakeQueue_.size());
}

void World::endAwakeBatch() {
    assert(batchDepth_ > 0);
    // Depth is back at 0 before the release, so a component attached during it awakes at once
    // unless a new batch is opened.
    if (--batchDepth_ > 0) return;
    // An awake() of this release may open and end a batch of its own (a copy made in awake):
    // that one releases its own part of the queue at once, and leaves the rest of this one
    // to wake in order after it.
    const std::size_t start = batchStarts_.back();
    batchStarts_.pop_back();
    // Awake may add components (and so queue more); run until this batch's part is done.
    for (std::size_t i = start; i < awakeQueue_.size(); ++i) {
        auto* c = static_cast<Component*>(resolve(awakeQueue_[i]));
        if (c != nullptr && c->gameObject().activeInHierarchy() && !c->isBeingDestroyed()) awakeComponent(*c);
    }
    awakeQueue_.resize(start);
}

GameObject& World::instantiate(const GameObject& original, GameObject* parent) {
    AwakeBatch batch(*this);
    return copyTree(original, parent);
}

GameObject& World::instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                               GameObject* parent) {
    AwakeBatch batch(*this);
    GameObject& copy = copyTree(original, parent);
    // Placed while the batch is still open, so awake() of the copied components reads the final
    // position and rotation.
    copy.transform().setPosition(position);
    copy.transform().setRotation(rotation);
    return copy;
}

GameObject& World::copyTree(const GameObject& original, GameObject* parent) {
    const std::size_t childCount = original.children_.size();
    // The keep flag is not copied and template state comes from the new parent, so a template
    // copied to the roots becomes an ordinary scene object.
    GameObject& copy = createObject(original.name(), parent);
    copy.setTag(original.tag());
    copy.transform().setLocalPosition(original.transform().localPosition());
    copy.transform().setLocalRotation(original.transform().localRotation());
    copy.transform().setLocalScale(original.transform().localScale());
    // Set the flag before components attach, so an inactive copy's components wait to awake.
    copy.activeSelf_ = original.activeSelf_;
    copy.refreshActiveInHierarchy(parent == nullptr || parent->activeInHierarchy());
    // A component whose clone() returns null is left out of the copy.
    for (const auto& c : original.components_) {
        if (auto clone = c->clone()) copy.attach(std::move(clone));
    }
    // Only the children the original had when the copy began: copying an object under itself
    // (or under one of its own) must not copy the copy.
    for (std::size_t i = 0; i < childCount; ++i) copyTree(*original.children_[i], &copy);
    return copy;
}

// --- destruction ----------------------------------------------------------------------------

void World::destroy(GameObject& object) {
    if (object.isBeingDestroyed() || object.isTemplate_) return;
    markTree(object);
}

// Ids are retired over the whole tree before the owning pointer is erased, since the erase frees
// the objects. `object` is dangling once this returns.
void World::destroyTemplate(GameObject& object) {
    assert(object.isTemplate_);
    object.forEachInTree([this](GameObject& o) {
        for (auto& c : o.components_) unregisterObject(*c);
        unregisterObject(o);
    });
    if (object.parent_ != nullptr) {
        std::erase_if(object.parent_->children_, [&](const auto& p) { return p.get() == &object; });
    } else {
        std::erase_if(templates_, [&](const auto& p) { return p.get() == &object; });
    }
}

void World::destroy(Component& component) {
    if (component.isBeingDestroyed()) return;
    component.beingDestroyed_ = true;
    destroyQueue_.push_back(component.id());
}

// Marks the whole tree at once, so none of it counts as alive from here on, but queues only the
// top id; finalizeTree() reaches the rest.
void World::markTree(GameObject& object) {
    object.forEachInTree([](GameObject& o) {
        o.beingDestroyed_ = true;
        for (auto& c : o.components_) c->beingDestroyed_ = true;
    });
    destroyQueue_.push_back(object.id());
}

void World::finalizeComponent(Component& component) {
    if (component.enableCalled_) {
        component.enableCalled_ = false;
        component.onDisable();
    }
    if (component.awoken_) component.onDestroy();
    waits_.cancel(component.id());
    if (auto* b = asBehaviour(component);
        b != nullptr && b->frameIndex_ < behaviours_.size() && behaviours_[b->frameIndex_] == b) {
        behaviours_[b->frameIndex_] = nullptr;
        behavioursRemoved_ = true;
    }
    unregisterObject(component);
}

void World::finalizeTree(GameObject& object) {
    // A child destroyed on its own earlier in the same batch is already done.
    if (resolve(object.id_) != &object) return;
    // Children are finished before their parent's own components, and nothing is freed yet, so an
    // onDestroy() can still reach the objects above it.
    for (auto& child : object.children_) finalizeTree(*child);
    for (auto& c : object.components_) finalizeComponent(*c);
    unregisterObject(object);
}

void World::deleteRemoved(const std::vector<GameObject*>& removed) {
    // One sweep per list of siblings instead of one erase per object: a scene switch removes
    // thousands of roots, and erasing them one at a time is quadratic.
    std::vector<std::vector<std::unique_ptr<GameObject>>*> lists;
    for (GameObject* object : removed) {
        GameObject* parent = object->parent_;
        // Under a parent removed too: deleted with it.
        if (parent != nullptr && resolve(parent->id_) != parent) continue;
        lists.push_back(parent != nullptr ? &parent->children_ : &roots_);
    }
    // Sorted only to bring equal pointers together for unique(). Example: 3000 removed roots and
    // two children of one surviving parent give 3002 entries, which shrink to two lists to sweep.
    std::sort(lists.begin(), lists.end());
    lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
    // A finalized object keeps its old id while its slot's generation has moved on, so a failed
    // lookup of its own id marks it for deletion.
    for (auto* list : lists) std::erase_if(*list, [this](const auto& o) { return resolve(o->id_) != o.get(); });
}

void World::removeDestroyed() {
    // onDestroy may destroy more; keep going until nothing is left to remove.
    while (!destroyQueue_.empty()) {
        std::vector<ObjectId> batch;
        // Swapped out, so destroy() calls made by the callbacks fill a fresh queue for the next
        // round instead of changing the list being walked.
        batch.swap(destroyQueue_);
        std::vector<GameObject*> removed;
        for (ObjectId id : batch) {
            Object* o = resolve(id);
            if (o == nullptr) continue;  // removed with an ancestor already
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                finalizeTree(*go);
                removed.push_back(go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                GameObject& owner = c->gameObject();
                finalizeComponent(*c);
                std::erase_if(owner.components_, [&](const auto& p) { return p.get() == c; });
            }
        }
        deleteRemoved(removed);
    }
    if (behavioursRemoved_) {
        std::erase(behaviours_, nullptr);
        // Compacting shifts the entries, so each index is written again; a stale one would make
        // finalizeComponent() miss its entry and leave a dangling pointer.
        for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->frameIndex_ = i;
        behavioursRemoved_ = false;
        waits_.prune([this](ObjectId id) { return resolve(id) != nullptr; });
    }
}

// --- scenes -----------------------------------------------------------------------------------

void World::loadScene(std::string name) {
    // A later request in the same frame replaces an earlier one; the last name wins.
    sceneRequest_ = std::move(name);
    sceneRequested_ = true;
}

void World::destroyScene() {
    // Only the root's keep flag counts: children stay or go with it. destroy() just marks here, so
    // roots_ does not change during the loop.
    for (auto& root : roots_) {
        if (!root->keep_) destroy(*root);
    }
    removeDestroyed();
}

bool World::loadSceneNow(std::string_view name) {
    auto builder = scenes_.find(name);
    if (!builder) {
        sceneError_ = "no scene named \"" + std::string(name) + "\"";
        log_.error("cannot load scene: " + sceneError_);
        return false;
    }
    destroyScene();
    sceneName_.clear();
    SceneResult result;
    {
        AwakeBatch batch(*this);
        result = (*builder)(*this, name);
        // Never leave half a scene behind, and remove it while the batch still holds its
        // awake calls: a half-built object must get no call at all.
        if (!result.ok) destroyScene();
    }
    if (!result.ok) {
        sceneError_ = result.error;
        log_.error("cannot load scene \"" + std::string(name) + "\": " + result.error);
        return false;
    }
    sceneName_ = std::string(name);
    sceneError_.clear();
    // The back press that left the last scene must not act again in this one.
    input_.sceneChanged();
    if (physics_) physics_->sceneChanged();
    return true;
}

void World::switchSceneIfAsked() {
    if (!sceneRequested_) return;
    sceneRequested_ = false;
    std::string name = std::move(sceneRequest_);
    // An unknown name leaves the current scene standing; a builder that failed took it down.
    if (loadSceneNow(name) || fallbackScene_.empty() || name == fallbackScene_ || !sceneName_.empty()) return;
    // The failed load has said why in one line; lastSceneError() keeps that reason.
    std::string reason = sceneError_;
    if (loadSceneNow(fallbackScene_)) sceneError_ = std::move(reason);
}

// --- frame ------------------------------------------------------------------------------------

void World::addPoller(std::function<void()> poller) { pollers_.push_back(std::move(poller)); }

void World::setPhysics(std::unique_ptr<PhysicsStage> physics) { physics_ = std::move(physics); }

void World::runStarts() {
    // Starting may create behaviours that should start this frame too; bounded passes.
    for (int pass = 0; pass < 8 && !startQueue_.empty(); ++pass) {
        std::vector<Behaviour*> ready;
        std::vector<ObjectId> waiting;
        for (ObjectId id : startQueue_) {
            auto* b = static_cast<Behaviour*>(resolve(id));
            if (b == nullptr || b->isBeingDestroyed()) continue;
            if (b->isActiveAndEnabled()) {
                ready.push_back(b);
            } else {
                waiting.push_back(id);
            }
        }
        // Behaviours that are inactive or disabled stay queued and are looked at again each pass,
        // so start() comes once they are first enabled.
        startQueue_ = std::move(waiting);
        // Lower startOrder() goes first; the stable sort keeps equal ones in the order they were
        // queued.
        std::stable_sort(ready.begin(), ready.end(),
                         [](const Behaviour* a, const Behaviour* b) { return a->startOrder() < b->startOrder(); });
        const std::size_t before = startQueue_.size();
        for (Behaviour* b : ready) {
            const ObjectId id = b->id();
            // An earlier start() in this pass may have destroyed or disabled this one. It is put
            // back, and the next pass drops it if destroyed or keeps it waiting if disabled.
            if (!alive(id) || !b->isActiveAndEnabled()) {
                startQueue_.push_back(id);
                continue;
            }
            b->started_ = true;
            b->start();
        }
        // An unchanged size means no start() queued anything new. If each start() creates one more
        // active behaviour, eight start in this frame and the ninth in the next.
        if (startQueue_.size() == before) break;
    }
}

void World::runUpdates(bool late) {
    // Behaviours created during this loop are not started yet and are skipped by the check.
    const std::size_t count = behaviours_.size();
    // The count is fixed and access is by index because an update may attach behaviours and
    // reallocate the list.
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b == nullptr || !b->started_ || !b->enabled_ || !b->owner_->activeInHierarchy_) continue;
        if (late) {
            b->lateUpdate();
        } else {
            b->update();
        }
    }
}

void World::runFrame(float seconds) {
    if (frameStats_ != nullptr) frameStats_->beginFrame();
    time_.beginFrame(seconds);
    waits_.beginFrame();
    for (auto& poll : pollers_) poll();
    queue_.runPending();
    input_.beginFrame();
    runStarts();
    if (physics_) physics_->step(time_.deltaTime());
    runUpdates(false);
    waits_.resumeDue(time_.time(), [this](ObjectId id) { return alive(id); });
    runUpdates(true);
    if (draw_) draw_();
    removeDestroyed();
    switchSceneIfAsked();
    if (frameStats_ != nullptr) frameStats_->endFrame();
}

// --- lookups ----------------------------------------------------------------------------------

namespace {
// Follows `path` below `from` through active objects only, trying every child of a name, so
// an inactive object never hides an active one of the same name.
GameObject* findActivePath(const GameObject& from, std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (std::size_t i = 0; i < from.childCount(); ++i) {
        GameObject& child = from.child(i);
        if (!child.activeInHierarchy() || child.name() != head) continue;
        if (slash == std::string_view::npos) return &child;
        if (GameObject* found = findActivePath(child, path.substr(slash + 1))) return found;
    }
    return nullptr;
}
}  // namespace

GameObject* World::find(std::string_view name) const {
    // A name with a slash is anchored at a root, while a plain name matches at any depth.
    if (auto slash = name.find('/'); slash != std::string_view::npos) {
        for (const auto& root : roots_) {
            if (!root->activeInHierarchy() || root->name() != name.substr(0, slash)) continue;
            if (GameObject* found = findActivePath(*root, name.substr(slash + 1))) return found;
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    for (const auto& root : roots_) {
        root->forEachInTree([&](GameObject& o) {
            // forEachInTree() offers no early exit here, so the null check is what keeps the first
            // match from being overwritten by later ones.
            if (found == nullptr && o.activeInHierarchy() && o.name() == name) found = &o;
        });
        if (found != nullptr) break;
    }
    return found;
}

GameObject* World::findWithTag(std::string_view tag) const {
    auto all = findAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& root : roots_) {
        root->forEachInTree([&](GameObject& o) {
            if (o.activeInHierarchy() && o.compareTag(tag)) found.push_back(&o);
        });
    }
    return found;
}

// Stops once `visit` returns false; the flag makes the rest of the current tree pass by without
// calls. Components marked for destruction are skipped, and templates are not reached even with
// includeInactive, as they live outside roots_.
void World::forEachComponent(bool includeInactive, const std::function<bool(Component&)>& visit) const {
    bool going = true;
    for (const auto& root : roots_) {
        root->forEachInTree([&](GameObject& o) {
            if (!going || (!includeInactive && !o.activeInHierarchy())) return;
            for (auto& c : o.components_) {
                if (going && !c->isBeingDestroyed()) going = visit(*c);
            }
        });
        if (!going) break;
    }
}

}  // namespace engine
