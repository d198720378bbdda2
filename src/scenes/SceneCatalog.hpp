#pragma once
// Registers the builder of every scene the game can load by name.

namespace engine {
class World;
}

namespace quorbel {

class SceneCatalog {
public:
    /// Adds every scene builder to the world's scene registry.
    static void registerAll(engine::World& world);
};

}  // namespace quorbel
