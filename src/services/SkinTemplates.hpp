#pragma once
// The player-body templates, one per skin in skin order: every screen that shows a skin (the
// level, the home screen's preview, the shop) loads them the same way.

#include <cstddef>
#include <vector>

#include "platform/core/Resources.hpp"
#include "platform/core/World.hpp"

namespace quorbel {

class SkinTemplates {
public:
    /// The resource folder of the skins; file-name order is skin order.
    static constexpr const char* folder = "Prefabs/PlayerBody";

    /// The skin templates (loaded once per world), or none when the folder can't be read.
    static std::vector<engine::GameObject*> load(engine::World& world) { return world.resources().loadAll(folder).templates; }

    /// The template to show for the selected skin: skin 0 when the number is not (or no longer)
    /// among the templates. `skins` must not be empty.
    static std::size_t indexFor(const std::vector<engine::GameObject*>& skins, int playerIndex) {
        return playerIndex >= 0 && static_cast<std::size_t>(playerIndex) < skins.size() ? static_cast<std::size_t>(playerIndex) : 0;
    }
};

}  // namespace quorbel
