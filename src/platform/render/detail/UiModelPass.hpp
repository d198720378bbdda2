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
// A model's parts are baked into one mesh in the model's own space, with their colours, and
// with no more detail than its size on the picture shows: vertices closer than about a pixel
// merge (the shop's skins are a few dozen pixels across, their eyes a few; each part is cut
// as finely as a body filling the screen). The bake is redone when a part moves, changes
// colour or comes and goes, or the model's size on the picture changes. Models take their place
// among the UI's quads in the painter's plan (UiPainter), so every model the UI does not draw
// between goes out in one draw: their bakes are put through their model matrices on the CPU
// into one stream (a shop page's skins are a few thousand vertices). Glowing and see-through
// parts are left out: they would need sorting against the UI.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/detail/FrameView.hpp"
#include "platform/render/detail/ShaderProgram.hpp"
#include "platform/render/detail/StreamUpload.hpp"
#include "platform/ui/UIRect.hpp"

namespace engine {
class GameObject;
}

namespace engine::gl {

class UiPainter;

class UiModelPass {
public:
    UiModelPass() = default;
    ~UiModelPass();
    UiModelPass(const UiModelPass&) = delete;
    UiModelPass& operator=(const UiModelPass&) = delete;

    /// Builds the program and buffers; false with the reason in `error`.
    [[nodiscard]] bool init(bool es, std::string& error);
    /// Starts a frame over a picture of `viewport` pixels: the first model drawn clears the
    /// depth buffer; bakes of models not drawn for a while are released.
    void beginFrame(glm::ivec2 viewport);
    /// Whether `object` is the root of a model in the UI (see the note at the top).
    static bool isModelRoot(const GameObject& object);
    /// Adds the model rooted at `model`, placed on the centre of `itemRect` (pixels, y up) at
    /// `unit` pixels per canvas unit and then through `place` (the pops of panels around it),
    /// to `painter`'s plan. Nothing when the item lies off the picture.
    void add(const GameObject& model, const UIRect& itemRect, float unit, const glm::mat4& place, UiPainter& painter);
    /// Draws, in one draw, the models added to batch `batch` of the painter's plan.
    void drawBatch(std::size_t batch, DrawCounts& counts);
    /// Models baked now.
    std::size_t bakedCount() const { return baked_.size(); }

private:
    /// The parts of one model in its own space: position, normal and colour a vertex.
    struct Bake {
        std::uint64_t signature = 0;
        std::uint64_t lastUsed = 0;
        std::vector<float> vertices;
        std::vector<std::uint32_t> indices;
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
    };
    /// A model to draw this frame.
    struct Placed {
        std::size_t batch = 0;
        const Bake* bake = nullptr;
        glm::mat4 matrix{1.0f};
    };
    /// The models of one batch in the stream.
    struct Range {
        std::size_t batch = 0;
        std::size_t firstIndex = 0;
        std::size_t indexCount = 0;
        int models = 0;
    };
    /// Writes every model added this frame into the stream.
    void upload();
    static std::uint64_t signatureOf(const GameObject& model);
    /// Bakes the model's parts, merging the vertices of each part that share a cube of side
    /// `cell` (model units) and lean the same way.
    static void bake(const GameObject& model, float cell, Bake& into);

    ShaderProgram program_;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    unsigned instanceBuffer_ = 0;
    std::unordered_map<const GameObject*, Bake> baked_;
    std::vector<Placed> placed_;
    std::vector<Range> ranges_;
    StreamUpload vertexUpload_;
    StreamUpload indexUpload_;
    bool uploaded_ = false;
    std::vector<float> stream_;
    std::vector<std::uint32_t> streamIndices_;
    glm::ivec2 viewport_{1, 1};
    std::uint64_t frame_ = 0;
    bool depthCleared_ = false;
};

}  // namespace engine::gl
