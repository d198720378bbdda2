#pragma once
// Everything that can be destroyed while others still refer to it (objects, components) is an
// Object with a generation-checked id in its world's registry. Code keeps Ref<T> handles, never
// raw pointers across frames: a handle to a destroyed object reads as empty.

#include <cstdint>

namespace engine {

class World;

/// Index plus generation into a world's registry; the zero id is empty.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    explicit operator bool() const { return generation != 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    /// This object's id in its world (empty until the world registers it).
    ObjectId id() const { return id_; }
    /// The world that owns this object. Only valid once registered.
    World& world() const { return *world_; }
    /// True once destruction has been asked for; the object is removed at the end of the frame.
    bool isBeingDestroyed() const { return beingDestroyed_; }

private:
    friend class World;
    World* world_ = nullptr;
    ObjectId id_{};
    bool beingDestroyed_ = false;
};

}  // namespace engine
