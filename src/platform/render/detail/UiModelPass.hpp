#pragma once
// Draws 3D models that belong to the UI (a shop's turning skins). A model is an object with no
// rect of its own hanging right under a UI rect (its item), with mesh renderers on it or below.
// It is drawn in canvas space: its local position is counted from the centre of its item's
// rect, in canvas units, as is its scale (a unit cube at scale 70 is 70 canvas units across);
// its rotation is its own, with canvas +x right, +y up and +z into the screen. Models are lit
// by one fixed light from the upper left, depth-tested among themselves only (the 3D scene's
// depth is cleared before the first of a frame), and drawn where the UI's order puts them:
// over the images of their item, under what comes after it.
//
// A model's parts are baked into one mesh in the model's own space, with their colours, so a
// model costs one draw; the bake is redone when a part moves, changes colour or comes and goes.
// Glowing and see-through parts are left out: they would need sorting against the UI.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/render/detail/FrameView.hpp"
#include "platform/render/detail/ShaderProgram.hpp"
#include "platform/ui/UIRect.hpp"

namespace engine {
class GameObject;
}

namespace engine::gl {

class UiModelPass {
public:
    UiModelPass() = default;
    ~UiModelPass();
    UiModelPass(const UiModelPass&) = delete;
    UiModelPass& operator=(const UiModelPass&) = delete;

    /// Builds the program; false with the reason in `error`.
    bool init(bool es, std::string& error);
    /// Starts a frame: the next model clears the depth buffer first; bakes of models not drawn
    /// for a while are released.
    void beginFrame();
    /// Whether `object` is the root of a model in the UI (see the note at the top).
    static bool isModelRoot(const GameObject& object);
    /// Draws the model rooted at `model`, placed on the centre of `itemRect` (pixels, y up) at
    /// `unit` pixels per canvas unit and then through `place` (the pops of panels around it),
    /// over a picture of `viewport` pixels. Nothing when the item lies off the picture.
    void draw(const GameObject& model, const UIRect& itemRect, float unit, const glm::mat4& place, glm::ivec2 viewport,
              DrawCounts& counts);
    /// Models baked now.
    std::size_t bakedCount() const { return baked_.size(); }

private:
    /// The parts of one model in its own space: position, normal and colour a vertex.
    struct Bake {
        std::uint64_t signature = 0;
        std::uint64_t lastUsed = 0;
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        unsigned indexCount = 0;
    };
    static std::uint64_t signatureOf(const GameObject& model);
    void bake(const GameObject& model, Bake& into);
    static void release(Bake& bake);

    ShaderProgram program_;
    unsigned instanceBuffer_ = 0;
    std::unordered_map<const GameObject*, Bake> baked_;
    std::uint64_t frame_ = 0;
    bool depthCleared_ = false;
};

}  // namespace engine::gl
