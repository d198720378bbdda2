#pragma once
// The level's parts of the ghost race: the line that marks passing the ghost and a new best,
// the "CHALLENGE A FRIEND" button of the level-complete menu, the result menu of the daily and
// of a challenge, and the share panel a challenge opens on the desktop.

namespace engine {
class GameObject;
}

namespace quorbel {

class LevelManager;
class UiFactory;

class GhostHud {
public:
    /// Adds the race (GhostRace on the controller's object) and its parts to `canvas`; before
    /// the pause menu, which opens over everything.
    static void build(UiFactory& ui, engine::GameObject& canvas, LevelManager& manager);
};

}  // namespace quorbel
