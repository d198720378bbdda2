/*
 * Implements the scene tree: ownership of children and components, activation, reparenting, lookup
 * and messages. Each object caches whether it is active in the hierarchy, and both setActive() and
 * setParent() finish by pushing that state down the subtree, telling the world about each
 * component whose object changed. Parent pointers and the owning child lists must always be
 * changed together.
 */
#include "platform/core/GameObject.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/World.hpp"

namespace engine {

namespace {
// A divisor with the sign of `v` (a mirrored parent keeps mirroring) but never within 1e-6 of 0.
glm::vec3 awayFromZero(glm::vec3 v) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(v[i]) < 1e-6f) v[i] = v[i] < 0.0f ? -1e-6f : 1e-6f;
    }
    return v;
}
}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setTag(std::string tag) {
    tag_ = std::move(tag);
    if (id()) world().objectsChanged();  // registered: searches by tag look again
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    // Told last, once the component has its owner and its place in the list.
    world().componentAttached(ref);
    return ref;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A template only records the flag; its hierarchy state stays inactive.
    if (isTemplate_) return;
    // Batch so that components that awake now see every sibling already active.
    AwakeBatch batch(world());
    refreshActiveInHierarchy(parent_ == nullptr || parent_->activeInHierarchy_);
}

void GameObject::refreshActiveInHierarchy(bool parentActive) {
    const bool now = !isTemplate_ && parentActive && activeSelf_;
    // Descendants depend on this object only through this value, so if it is unchanged the whole
    // subtree can be skipped. A child whose own flag is off stops the walk in the same way.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Indexed, so the loop survives the list growing if a hook adds a component.
    for (std::size_t i = 0; i < components_.size(); ++i) world().activationChanged(*components_[i]);
    for (auto& child : children_) child->refreshActiveInHierarchy(now);
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // Walks up from the new parent; meeting this object would mean a cycle that no root owns.
    // Builds without asserts leave the tree untouched.
    for (GameObject* p = parent; p != nullptr; p = p->parent_) {
        assert(p != this && "an object cannot become its own descendant");
        if (p == this) return;
    }
    // The world pose is read while the old parent is still linked, since it depends on that chain.
    const glm::vec3 position = transform_.position();
    const glm::quat rotation = transform_.rotation();
    const glm::vec3 scale = transform_.lossyScale();

    auto& from = parent_ != nullptr ? parent_->children_ : world().rootsForReparenting();
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == this; });
    assert(it != from.end());
    // Ownership is taken out before the erase, which would otherwise destroy this very object.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    parent_ = parent;
    auto& to = parent != nullptr ? parent->children_ : world().rootsForReparenting();
    to.push_back(std::move(self));
    transform_.markChanged();

    if (keepWorldPose) {
        transform_.setPosition(position);
        transform_.setRotation(rotation);
        const glm::vec3 parentScale = parent != nullptr ? parent->transform_.lossyScale() : glm::vec3(1.0f);
        // Divides out the new parent's scale per axis: a world scale of 3 under a parent scaled by
        // 2 becomes a local 1.5. A flat parent axis is nudged off zero to avoid dividing by it.
        transform_.setLocalScale(scale / awayFromZero(parentScale));
    }
    AwakeBatch batch(world());
    // Runs after relinking and posing, so hooks fired by the change see the new parent and the
    // final transform.
    refreshActiveInHierarchy(parent == nullptr || parent->activeInHierarchy_);
}

GameObject& GameObject::child(std::size_t index) const {
    assert(index < children_.size());
    return *children_[index];
}

GameObject* GameObject::childOrNull(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

std::size_t GameObject::siblingIndex() const {
    const auto& siblings = parent_ != nullptr ? parent_->children_ : world().roots();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return i;
    }
    return 0;
}

// Matches one name per level and recurses on the rest. When siblings share a name, a failed branch
// falls through to the next: "a/b" finds b under the second a if the first has none.
GameObject* GameObject::findChild(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& c : children_) {
        if (c->name_ != head) continue;
        if (slash == std::string_view::npos) return c.get();
        if (GameObject* found = c->findChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool GameObject::sendMessage(std::string_view name) {
    bool answered = false;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        // receiveMessage() stands left of the ||, so later components still get the message after
        // one has answered.
        if (!components_[i]->isBeingDestroyed()) answered = components_[i]->receiveMessage(name) || answered;
    }
    return answered;
}

void GameObject::broadcastMessage(std::string_view name) {
    // An inactive object cuts off its whole subtree here, whereas sendMessage() itself does not
    // look at the active state.
    if (!activeInHierarchy_) return;
    sendMessage(name);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->broadcastMessage(name);
}

void GameObject::keepAcrossLoads() {
    // Only a root can be kept on its own; keeping a child keeps the root it hangs from.
    GameObject* root = this;
    while (root->parent_ != nullptr) root = root->parent_;
    root->keep_ = true;
}

}  // namespace engine
