#pragma once
// A named, tagged node of the scene: a transform, ordered children (child index = order) and
// components. Objects are made and destroyed through their World; the parent owns its children
// and the world owns the roots.

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Transform.hpp"

namespace engine {

class GameObject : public Object {
public:
    GameObject(std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    /// Own active flag.
    bool activeSelf() const { return activeSelf_; }
    /// Active and every ancestor active: only such objects get calls.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates; components below get awake/onEnable/onDisable as they change.
    void setActive(bool active);

    /// The parent, or nullptr for a root.
    GameObject* parent() const { return parent_; }
    /// Moves under `parent` (nullptr: to the roots), at the end of its children. With
    /// `keepWorldPose` the world position and rotation stay as they were.
    void setParent(GameObject* parent, bool keepWorldPose = true);
    std::size_t childCount() const { return children_.size(); }
    /// Child by index; asserts the index is in range.
    GameObject& child(std::size_t index) const;
    /// Child by index, or nullptr when out of range.
    GameObject* childOrNull(std::size_t index) const;
    /// Index among its parent's children (or among the roots).
    std::size_t siblingIndex() const;
    /// Direct child by name, or a path of names separated by '/'; nullptr when absent.
    GameObject* findChild(std::string_view path) const;
    /// This object and every descendant, depth first, parents before children.
    template <class F>
    void forEachInTree(F&& f);

    /// Adds a component built from `args`. Its awake() runs now, or when the current scene build
    /// or template copy finishes, so fields can be set on it first.
    template <class T, class... Args>
    T& addComponent(Args&&... args);
    /// First component of type T (or derived), or nullptr.
    template <class T>
    T* getComponent() const;
    /// First T on this object or a descendant (active ones unless `includeInactive`).
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    /// Every T on this object and its descendants, depth first.
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Sends a named message to the components of this object; true when one answered.
    bool sendMessage(std::string_view name);
    /// Sends a named message to this object and every active descendant.
    void broadcastMessage(std::string_view name);

    /// Keeps this root object (and its tree) when the next scenes load.
    void keepAcrossLoads();
    bool keptAcrossLoads() const { return keep_; }
    /// True for templates: stored outside the scene, never active, never called.
    bool isTemplate() const { return isTemplate_; }

private:
    friend class World;
    Component& attach(std::unique_ptr<Component> component);
    void refreshActiveInHierarchy(bool parentActive);

    std::string name_;
    std::string tag_ = "Untagged";
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool keep_ = false;
    bool isTemplate_ = false;
};

template <class F>
void GameObject::forEachInTree(F&& f) {
    f(*this);
    // Index loop: f may add children; new ones are visited too.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->forEachInTree(f);
}

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    return static_cast<T&>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->isBeingDestroyed()) return t;
    }
    return nullptr;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (const auto& c : children_) {
        if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->isBeingDestroyed()) out.push_back(t);
    }
    for (const auto& c : children_) {
        auto more = c->getComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

}  // namespace engine
