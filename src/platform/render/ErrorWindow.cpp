/*
 * Shows an error to the player and blocks until it is dismissed. SDL's message box is tried first;
 * if SDL reports failure, a small window of the engine's own takes over, with its own World
 * holding the message as UI objects. That window runs its own frame loop, so no running game is
 * needed.
 */
#include "platform/render/ErrorWindow.hpp"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "platform/core/World.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Window.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UIImage.hpp"
#include "platform/ui/UIText.hpp"

namespace engine {

namespace {

constexpr float frameSeconds = 1.0f / 60.0f;

/// The message laid out on a landscape canvas: the title, the message wrapped below it, and
/// how to close it.
void buildMessage(World& world, const std::string& title, const std::string& message) {
    GameObject& root = world.createObject("Error");
    auto& canvas = root.addComponent<Canvas>();
    canvas.referenceResolution = {960.0f, 540.0f};
    canvas.screenMatchMode = ScreenMatchMode::Expand;
    root.addComponent<RectTransform>().stretch();
    auto& backdrop = root.addComponent<UIImage>();
    backdrop.sprite = "rect";
    backdrop.color = {0.13f, 0.13f, 0.15f, 1.0f};
    // Each line is centre-anchored, with y counted from the canvas middle; 880 of the 960 units
    // leaves a margin at the sides.
    const auto line = [&](const char* name, const std::string& text, float y, float height, float size, bool bold) {
        GameObject& o = world.createObject(name, &root);
        auto& rect = o.addComponent<RectTransform>();
        rect.setAnchor({0.5f, 0.5f});
        rect.anchoredPosition = {0.0f, y};
        rect.sizeDelta = {880.0f, height};
        auto& t = o.addComponent<UIText>();
        t.text = text;
        t.fontSize = size;
        t.bold = bold;
        t.color = {0.95f, 0.95f, 0.95f, 1.0f};
    };
    line("Title", title, 190.0f, 80.0f, 52.0f, true);
    line("Message", message, 10.0f, 260.0f, 34.0f, false);
    line("Close", "Press Escape or click to close", -210.0f, 60.0f, 28.0f, false);
}

/// The engine's own window with the message; returns once the player closed it.
void showInOwnWindow(const std::string& title, const std::string& message) {
    WindowSettings settings;
    settings.title = title;
    // 640 × 360 has the canvas's 16:9 shape, so both axes scale by 2/3: the 34-unit message text
    // comes out about 23 pixels high.
    settings.width = 640;
    settings.height = 360;
    settings.resizable = false;
    std::string error;
    std::unique_ptr<Window> window = Window::open(settings, error);
    if (!window) return;
    // Declared after the window it draws into, so it is destroyed before it.
    std::unique_ptr<Renderer> renderer = Renderer::create(*window, RendererSettings{}, error);
    if (!renderer) return;
    World world;
    world.log().setSink({});
    buildMessage(world, title, message);
    while (window->pumpEvents(world)) {
        world.runFrame(frameSeconds);
        // Read after runFrame, and leaves before drawing another frame.
        if (world.input().backHeld() || world.input().pointerDown()) return;
        renderer->render(world, window->drawableSize());
        window->swapBuffers();
        // Sleeps on top of the frame's work, so the loop runs somewhat below 60 frames a second
        // while the world still advances by 1/60 s each time.
        std::this_thread::sleep_for(std::chrono::duration<float>(frameSeconds));
    }
}

}  // namespace

void ErrorWindow::show(const std::string& title, const std::string& message) {
    // SDL returns 0 once the box was shown and closed.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0) return;
    showInOwnWindow(title, message);
}

}  // namespace engine
