#pragma once
// Draws a world into the window's GL context. It only reads the scene: the main camera,
// every active MeshRenderer, trails, particles, then the UI on top (models hanging in the UI
// among it), then the ad overlay, if one is set, over everything. It never changes an object.
// Install it as the world's draw hook (World::setDrawHook) so a frame is drawn after its
// lateUpdate(); then capture() if a screenshot is wanted, then Window::swapBuffers().
//
// Colours are drawn as they are (gamma space, no sRGB framebuffer); the picture has no alpha.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/render/RenderQuality.hpp"
#include "platform/render/Screenshot.hpp"
#include "platform/ui/UIRect.hpp"

namespace engine {

class UIText;

class AdOverlay;
class Window;
class World;

/// How a renderer is made.
struct RendererSettings {
    /// The UI's font, a fontconfig pattern matched when the renderer is made.
    std::string fontPattern = "sans-serif:bold";
    /// A TrueType file to use instead of the pattern's match; empty: the match.
    std::filesystem::path fontFile;
};

/// What the last frame drew.
struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;
    int trails = 0;
    int particles = 0;
    int uiQuads = 0;
    int cachedMeshes = 0;
    /// GL errors seen while drawing it (0 in a healthy frame).
    int glErrors = 0;
};

class Renderer {
public:
    /// A renderer for `window`'s context; nullptr with the reason in `error` when a shader
    /// does not build or the font can't be read.
    [[nodiscard]] static std::unique_ptr<Renderer> create(const Window& window, const RendererSettings& settings, std::string& error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws `world` over the whole picture of `drawableSize` pixels.
    void render(World& world, glm::ivec2 drawableSize);
    /// Reads the picture drawn so far (call before the swap): rows from the top, alpha 255.
    Image capture() const;
    /// Reads the picture and writes it to `file` as a PNG; false with the reason in `error`.
    [[nodiscard]] bool capture(const std::filesystem::path& file, std::string& error) const;
    /// Draws `overlay` over every frame from now on (nullptr: none); it must outlive its use.
    void setAdOverlay(const AdOverlay* overlay) { adOverlay_ = overlay; }
    /// What the last render() drew.
    const RenderStats& stats() const { return stats_; }
    /// Draws at `quality` from the next frame on (Full when never set).
    void setQuality(RenderQuality quality) { quality_ = quality; }
    RenderQuality quality() const { return quality_; }
    /// Where the glyphs of `text` went in the last render() (window pixels, y up), or nullopt
    /// when it drew none: layouts can be checked for text that leaves its panel or runs into
    /// other text.
    std::optional<UIRect> inkOf(const UIText& text) const;

    /// Colour the picture is cleared to when the scene has no camera.
    static constexpr Color noCameraColor{0.11f, 0.12f, 0.16f, 1.0f};

private:
    struct Passes;
    explicit Renderer(std::unique_ptr<Passes> passes);

    std::unique_ptr<Passes> passes_;
    RenderStats stats_;
    glm::ivec2 size_{0, 0};
    const AdOverlay* adOverlay_ = nullptr;
    RenderQuality quality_ = RenderQuality::Full;
};

}  // namespace engine
