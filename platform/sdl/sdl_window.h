#pragma once
// The game's window: portrait canvas scaled to fit with black bars, resizable, high-DPI
// aware, presented with vsync; mouse and touch turned into pointer input in canvas units;
// Escape or closing the window asks to quit; F12 saves a screenshot.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine.h"

namespace sg {

struct WindowOptions {
    int width = 720, height = 1280;  // window size; shrunk (same shape) when the screen is smaller
    std::string title = "storygame";
    std::filesystem::path shotFolder = ".";  // where F12 screenshots go
    bool vsync = true;  // frames shown no faster than the display refreshes
    // Whether the window's own focus is the game's focus; in the browser the page's visibility
    // is (platform/web/page_focus.h), and a page that merely lost the keyboard plays on.
    bool windowFocus = true;
};

class SdlWindow {
public:
    // Opens the window; null with a message when there is no display.
    static std::unique_ptr<SdlWindow> open(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Draws in the engine's render phase; a frame equal to the last shown one is not drawn again.
    [[nodiscard]] Renderer& renderer();
    // Hands the waiting events over: pointer input (queued for the next frame), focus, size
    // changes, F12, quit requests.
    void handleEvents(Engine& engine);
    [[nodiscard]] bool quitRequested() const { return quitRequested_; }
    // Sleeps up to `seconds`, returning early when an event arrives.
    void waitForEvents(double seconds);

    [[nodiscard]] long long framesPresented() const;
    // How many times a second the window's display shows a new frame (60 where it does not say).
    [[nodiscard]] int refreshRate() const;
    // Bytes of the textures the drawing holds (pictures, glyphs, kept copies and frame).
    [[nodiscard]] long long textureBytes() const;
    // What they are, largest first, one "KiB what" line each.
    [[nodiscard]] std::string textureInventory() const;
    // Where a point of the window (in window coordinates, as mouse events give them) lies on
    // the canvas.
    [[nodiscard]] Vec2 toCanvas(float windowX, float windowY) const;
    // Pixel size of the drawing surface (larger than the window on high-DPI screens).
    void outputSize(int& width, int& height) const;
    // Puts input into the window's event queue as the system would, for tests and tools: the
    // mouse's left button at window coordinates, a finger at fractions of the window (0..1).
    void pushMouse(PointerInput::Phase phase, float x, float y);
    void pushTouch(PointerInput::Phase phase, long long finger, float x, float y);
    // Saves a screenshot of what the window shows now; false with a message when it cannot.
    bool saveShot(Engine& engine, const std::filesystem::path& file, std::string& error);

private:
    struct Impl;
    explicit SdlWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    bool quitRequested_ = false;
};

}  // namespace sg
