#pragma once
// The road mesh builder as a component: it sits next to a BezierPathComponent and, when asked,
// builds the road along that path: the mesh that shows it, and the collision surface of its top
// (RoadColliderBuilder: the same surface at a resolution made for collision). Both are shared,
// immutable; a rebuild makes new ones and leaves earlier holders theirs.
//
// Both are built in the local space of `roadObject` (the object that displays the road and
// gets the collider), so that object's transform places them back on the path; with no road
// object they are in world space. Nothing rebuilds on its own: call rebuildRoad() after the path
// has its final shape.

#include <memory>

#include "platform/core/Component.hpp"
#include "platform/core/Event.hpp"
#include "platform/core/Mesh.hpp"
#include "platform/core/Ref.hpp"
#include "platform/path/RoadColliderBuilder.hpp"
#include "platform/path/RoadMeshBuilder.hpp"

namespace engine {

class GameObject;

class RoadMeshComponent : public Cloneable<RoadMeshComponent, Component> {
public:
    /// A builder with the default road shape.
    RoadMeshComponent() = default;
    /// A builder with the given road shape.
    explicit RoadMeshComponent(RoadSettings settings) : settings(settings) {}
    /// Copies the settings, the road object and the current meshes (shared); handlers stay behind.
    RoadMeshComponent(const RoadMeshComponent& other);
    RoadMeshComponent& operator=(const RoadMeshComponent&) = delete;

    /// Shape of the road (width, thickness, flat top, texture tiling); read at each rebuild.
    RoadSettings settings;
    /// How closely the collision surface follows the shown top; read at each rebuild.
    RoadColliderSettings colliderSettings;
    /// The object that shows the road; the mesh is built in its local space (empty: world space).
    Ref<GameObject> roadObject;
    /// Raised after every successful rebuild.
    Event<> meshChanged;

    /// Builds the road and its collision surface along the BezierPathComponent on this object
    /// and raises meshChanged. False, with the previous meshes kept, when the object has no path
    /// component.
    bool rebuildRoad();
    /// The last mesh built, or nullptr before the first rebuild.
    std::shared_ptr<const Mesh> mesh() const { return mesh_; }
    /// The collision surface of the last road built, or nullptr before the first rebuild.
    std::shared_ptr<const Mesh> colliderMesh() const { return colliderMesh_; }

private:
    std::shared_ptr<const Mesh> mesh_;
    std::shared_ptr<const Mesh> colliderMesh_;
};

}  // namespace engine
