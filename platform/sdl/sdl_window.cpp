/*
 * Opens the SDL window, shows the engine's frames in it and turns SDL's events into engine input.
 * SdlWindow::open builds an Impl step by step, and Impl's destructor takes down whatever was
 * built, even after a failed start. Frames go from the engine through WindowRenderer to a
 * FrameDrawer, which compares them with the last one so that equal frames are not presented.
 * handleEvents feeds back into that path: events that spoil the picture invalidate or replace the
 * drawer, so that the next frame is drawn in full.
 */
#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string_view>

#include "platform/log.h"
#include "platform/sdl/frame_drawer.h"
#include "platform/sdl/offscreen_renderer.h"

namespace sg {

namespace {

// Whether the window's back buffer still holds the last frame when the next one is drawn, so
// that only what changed need be drawn into it. So it is with SDL's software renderer (the
// window's surface in memory) and with Mesa's software rasterisers on X11 (they copy their
// back buffer out to the window and keep it); GPU drivers swap buffers, and those hold
// anything.
FrameDrawer::Output outputOf(SDL_Renderer* renderer) {
    // Each doubtful case answers Presented: taking a buffer for kept when it is not would leave
    // old pixels around the parts drawn again.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return FrameDrawer::Output::Presented;
    if (info.flags & SDL_RENDERER_SOFTWARE) return FrameDrawer::Output::Kept;
    const char* video = SDL_GetCurrentVideoDriver();
    if (std::string_view(info.name) != "opengl" || !video || std::string_view(video) != "x11") return FrameDrawer::Output::Presented;
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    // Looked up at run time through SDL, so the program need not link a GL library itself. The
    // call needs a current GL context, so it comes after the renderer was found to be the opengl
    // one.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
    const std::string_view gl = name ? reinterpret_cast<const char*>(name) : "";
    // rfind with position 0 tests the start only: "llvmpipe (LLVM ...)" matches, a name that has
    // the word further on does not.
    const bool keeps = gl.rfind("llvmpipe", 0) == 0 || gl.rfind("softpipe", 0) == 0;
    if (keeps) Log::info("window: " + std::string(gl) + " keeps the last frame; only what changes is drawn again");
    return keeps ? FrameDrawer::Output::Kept : FrameDrawer::Output::Presented;
}

// Presents frames at the display's pace and reads them back for screenshots. It borrows the window
// and the SDL renderer, which Impl destroys after it.
class WindowRenderer final : public Renderer {
public:
    // output_ is declared before drawer_ and so is set first; the drawer is made from it, and
    // reset() makes later drawers from the same answer.
    WindowRenderer(SDL_Window* window, SDL_Renderer* renderer, bool paced)
        : window_(window), renderer_(renderer), output_(outputOf(renderer)), drawer_(std::make_unique<FrameDrawer>(renderer, output_)),
          paced_(paced) {}

    void render(Engine& engine) override {
        // No frame is shown sooner than the display can show it: until then the game goes on
        // stepping, and the next frame drawn shows where it has got to.
        const auto now = Steady::now();
        // The very first frame is never held back. The time is taken before drawing, so the wait
        // counts from the start of this call and not from the end of a present that may itself
        // wait for vsync.
        if (paced_ && presented_ > 0 && now < nextFrame_) return;
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer_, &width, &height);
        if (width <= 0 || height <= 0) return;  // minimised
        drawer_->build(engine, width, height, false);
        // Returning here leaves nextFrame_ as it was, so the next frame that does differ need not
        // wait for a new interval.
        if (drawer_->unchanged()) return;
        // When draw() returns false nothing is presented, except for the first frame, which has to
        // go out once in any case. At 60 refreshes a second the next frame is then allowed after
        // 0.85 / 60 s, about 14.2 ms of the 16.7 ms between refreshes.
        if (!drawer_->draw() && presented_ > 0) return;
        SDL_RenderPresent(renderer_);
        // A little early, so that a step that comes just before the display's next refresh draws.
        nextFrame_ = now + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(0.85 / refreshRate()));
        if (++presented_ == 1) Log::info("window: first frame shown, the display refreshes " + std::to_string(refreshRate()) + " times a second");
    }

    // Draws the engine's current state into the back buffer and reads it from there without
    // presenting it, so the visible window does not change.
    bool screenshot(Engine& engine, const std::filesystem::path& file, std::string& error) override {
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer_, &width, &height);
        if (width <= 0 || height <= 0) {
            error = "the window has no size";
            return false;
        }
        drawer_->build(engine, width, height, true);
        drawer_->draw();
        PixelImage image;
        image.width = width;
        image.height = height;
        image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        // One 32-bit value for each pixel, hence rows of width * 4 bytes. The result is kept in a
        // variable so that the drawer is invalidated whether or not the reading worked.
        const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, image.pixels.data(), width * 4) == 0;
        // What was drawn for the shot is not shown; the next frame is drawn afresh.
        drawer_->invalidate();
        if (!read) {
            error = std::string("cannot read the window's pixels: ") + SDL_GetError();
            return false;
        }
        return savePng(image, file, error);
    }

    void invalidate() { drawer_->invalidate(); }
    // The drawing device was lost with every texture: start with fresh caches.
    void reset() { drawer_ = std::make_unique<FrameDrawer>(renderer_, output_); }
    [[nodiscard]] long long presented() const { return presented_; }
    [[nodiscard]] long long textureBytes() const { return drawer_->textureBytes(); }
    [[nodiscard]] std::string textureInventory() const { return drawer_->textureInventory(); }
    // The display's rate is asked again (the window moved to another display, or it changed).
    void displayChanged() { refreshRate_ = 0; }
    // Asked once and then remembered until displayChanged() clears it. SDL gives a rate of 0 where
    // it does not know it; that, an unknown display or a failed query all become 60, so callers
    // can divide by the result.
    int refreshRate() {
        if (refreshRate_ > 0) return refreshRate_;
        SDL_DisplayMode mode;
        const int display = SDL_GetWindowDisplayIndex(window_);
        // The order of the tests matters: mode is filled in only once SDL_GetCurrentDisplayMode
        // has succeeded.
        refreshRate_ = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
        return refreshRate_;
    }

private:
    using Steady = std::chrono::steady_clock;
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    FrameDrawer::Output output_;
    std::unique_ptr<FrameDrawer> drawer_;
    bool paced_;
    // Counts presented frames; 0 also means that nothing has been shown yet, which lets render()
    // pass its early returns.
    long long presented_ = 0;
    // 0 means not asked yet.
    int refreshRate_ = 0;
    Steady::time_point nextFrame_{};
};

}  // namespace

// Owns the window, the SDL renderer and the input state that lasts from one handleEvents call to
// the next.
struct SdlWindow::Impl {
    WindowOptions options;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<WindowRenderer> renderer;
    // Whether the engine has been told of a press not yet released. Second presses, stray releases
    // and moves without a press are dropped by it, so the engine sees Down, Moves, Up.
    bool mouseDown = false;
    // The focus last told to the engine; a repeated event is not passed on.
    bool focused = true;
    // From SDL's finger id to the pointer id the engine knows, for the fingers now down.
    std::map<SDL_FingerID, int> fingers;
    // Starts at 1 because the mouse is pointer 0.
    int nextFinger = 1;
    int shotNumber = 0;

    // The order is the reverse of the making: the drawer with its textures, then the SDL renderer
    // they belong to, then the window. The null checks serve an Impl that open() gave up half way.
    ~Impl() {
        renderer.reset();
        if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // SDL as a whole is shut down only when no other subsystem, such as audio, is still
        // running.
        if (SDL_WasInit(0) == 0) SDL_Quit();
    }

    // Window coordinates (points) to canvas units.
    Vec2 toCanvas(float wx, float wy) const {
        // Two steps: window points to output pixels, then pixels to canvas units through the
        // fitted view. In a 360x640 window with a 720x1280 output, the point (90, 160) is the
        // pixel (180, 320). A window size of 0 is raised to 1 so that the division holds.
        int ww = 1, wh = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(sdlRenderer, &pw, &ph);
        const CanvasView view = CanvasView::fit(pw, ph);
        return view.toCanvas(wx * static_cast<float>(pw) / static_cast<float>(std::max(ww, 1)),
                             wy * static_cast<float>(ph) / static_cast<float>(std::max(wh, 1)));
    }
};

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& options, std::string& error) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touch comes as touch, not also as a mouse
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The click that brings the window to the front also counts as a click in the game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // SDL reads this when the video subsystem starts, so it must be set before that; by default
    // SDL keeps the screen saver from coming on.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // Made only after the subsystems have started, since its destructor quits them. From here on
    // each return of null cleans up through it.
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    int width = std::max(1, options.width), height = std::max(1, options.height);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 && (width > usable.w || height > usable.h)) {
        // The smaller ratio wins, so the shape stays: 720x1280 on a usable area of 1920x1040 gives
        // min(2.67, 0.8125) and opens at 585x1040.
        const double shrink = std::min(static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height);
        width = std::max(1, static_cast<int>(width * shrink));
        height = std::max(1, static_cast<int>(height * shrink));
        Log::info("window: " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                  " does not fit the screen; opened at " + std::to_string(width) + "x" + std::to_string(height));
    }
    // GL where SDL can (on Mesa's llvmpipe without a GPU: slower to start than SDL's software
    // renderer, but that one turns and tints the characters' parts far too slowly);
    // SDL_RENDER_DRIVER in the environment still chooses. A window made for GL at once is not
    // made again when the GL renderer comes.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // The hint also reflects the environment variable. The prefix test takes "opengles2" as GL
    // too.
    const bool gl = !driver || std::string_view(driver).rfind("opengl", 0) == 0;
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    flags | (gl ? SDL_WINDOW_OPENGL : 0));
    if (!impl->window && gl) {
        // No GL on this display (no driver for it): SDL's software renderer draws instead.
        Log::info(std::string("window: no GL (") + SDL_GetError() + "); drawing without it");
        impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    }
    if (!impl->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // SDL's software renderer draws into the window's surface in memory, which SDL would show
    // through a GL texture of its own: the system's surface shows it without loading GL.
    auto plainFramebuffer = [] {
        // A value that is already set, for instance by the environment, is left alone.
        if (!SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    };
    if (!(SDL_GetWindowFlags(impl->window) & SDL_WINDOW_OPENGL)) plainFramebuffer();
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    // Three tries, each asking for less: an accelerated renderer, then whatever SDL offers, then
    // plainly the software one without vsync. The -1 lets SDL pick the first driver that has the
    // flags.
    impl->sdlRenderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!impl->sdlRenderer) {
        // Set before the second try, because that one may already end up with the software
        // renderer.
        plainFramebuffer();
        impl->sdlRenderer = SDL_CreateRenderer(impl->window, -1, vsync);
    }
    if (!impl->sdlRenderer) impl->sdlRenderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->sdlRenderer) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(impl->sdlRenderer, &info) == 0)
        Log::info(std::string("window: drawing with SDL's ") + info.name + " renderer" +
                  ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : ""));
    // Pacing follows the option and not what the renderer was granted: without real vsync, the
    // clock in render() still holds frames to about the display's rate.
    impl->renderer = std::make_unique<WindowRenderer>(impl->window, impl->sdlRenderer, options.vsync);
    // The constructor is private, which make_unique could not call.
    return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(impl)));
}

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Impl is complete here, as the unique_ptr needs in order to delete it.
SdlWindow::~SdlWindow() = default;

Renderer& SdlWindow::renderer() { return *impl_->renderer; }

long long SdlWindow::framesPresented() const { return impl_->renderer->presented(); }

int SdlWindow::refreshRate() const { return impl_->renderer->refreshRate(); }

long long SdlWindow::textureBytes() const { return impl_->renderer->textureBytes(); }

std::string SdlWindow::textureInventory() const { return impl_->renderer->textureInventory(); }

Vec2 SdlWindow::toCanvas(float windowX, float windowY) const { return impl_->toCanvas(windowX, windowY); }

void SdlWindow::outputSize(int& width, int& height) const { SDL_GetRendererOutputSize(impl_->sdlRenderer, &width, &height); }

bool SdlWindow::saveShot(Engine& engine, const std::filesystem::path& file, std::string& error) {
    return impl_->renderer->screenshot(engine, file, error);
}

// Only queues the event; it takes effect at the next handleEvents, which drops a Move or Up that
// has no Down before it. The `which` field stays 0, so the event is not taken for a mouse made
// from touch. Coordinates are rounded, as SDL's mouse events carry whole numbers.
void SdlWindow::pushMouse(PointerInput::Phase phase, float x, float y) {
    SDL_Event e{};
    const Uint32 id = SDL_GetWindowID(impl_->window);
    if (phase == PointerInput::Phase::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id;
        e.motion.x = static_cast<Sint32>(std::lround(x));
        e.motion.y = static_cast<Sint32>(std::lround(y));
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.type = phase == PointerInput::Phase::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = id;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = phase == PointerInput::Phase::Down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(std::lround(x));
        e.button.y = static_cast<Sint32>(std::lround(y));
    }
    SDL_PushEvent(&e);
}

void SdlWindow::pushTouch(PointerInput::Phase phase, long long finger, float x, float y) {
    SDL_Event e{};
    e.type = phase == PointerInput::Phase::Down ? SDL_FINGERDOWN : phase == PointerInput::Phase::Up ? SDL_FINGERUP : SDL_FINGERMOTION;
    e.tfinger.fingerId = static_cast<SDL_FingerID>(finger);
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1;
    e.tfinger.windowID = SDL_GetWindowID(impl_->window);
    SDL_PushEvent(&e);
}

// Rounded up, so that 0.0004 s waits 1 ms; rounded down it would be 0 and a waiting loop would
// spin. Times of zero or less return first, because SDL takes a timeout of -1 as waiting without
// end. The null pointer leaves the event in the queue for handleEvents.
void SdlWindow::waitForEvents(double seconds) {
    if (seconds <= 0) return;
    const int ms = static_cast<int>(std::ceil(seconds * 1000));
    SDL_WaitEventTimeout(nullptr, ms);
}

// Empties the queue. A quit request only sets a flag, so the events behind it are still handled,
// and the caller decides when to stop.
void SdlWindow::handleEvents(Engine& engine) {
    SDL_Event e;
    Impl& w = *impl_;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quitRequested_ = true;
                break;
            case SDL_KEYDOWN:
                // SDLK_AC_BACK is the back key, as on Android.
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                    quitRequested_ = true;
                } else if (e.key.keysym.sym == SDLK_F12 && !e.key.repeat) {
                    std::filesystem::path file;
                    // Counts up to the first free name, so earlier screenshots are kept: if
                    // storygame-0001.png exists, the first shot becomes storygame-0002.png. The
                    // counter goes on from there for the next shot.
                    do {
                        char name[32];
                        std::snprintf(name, sizeof name, "storygame-%04d.png", ++w.shotNumber);
                        file = w.options.shotFolder / name;
                    } while (std::filesystem::exists(file));
                    std::string error;
                    if (saveShot(engine, file, error)) Log::info("window: screenshot saved to " + file.string());
                    else Log::error("window: screenshot: " + error);
                }
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                        w.renderer->displayChanged();
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                        // The window's picture may be gone or have another size, yet the engine's
                        // frame may be the same as before; without this, render() could find it
                        // unchanged and show nothing new.
                        w.renderer->invalidate();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_FOCUS_LOST: {
                        // This break leaves only the inner switch, so the engine hears nothing of
                        // the window's focus when the option is off.
                        if (!w.options.windowFocus) break;
                        const bool focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                        if (focused != w.focused) {
                            w.focused = focused;
                            engine.sendFocus(focused);
                        }
                        break;
                    }
                    default:
                        break;
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
                // Only the contents of render targets are lost here, the textures themselves
                // remain, so the drawer is kept.
                w.renderer->invalidate();
                break;
            case SDL_RENDER_DEVICE_RESET:
                w.renderer->reset();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || w.mouseDown) break;
                w.mouseDown = true;
                engine.queuePointer({PointerInput::Phase::Down, w.toCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), 0});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !w.mouseDown) break;
                engine.queuePointer({PointerInput::Phase::Move, w.toCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), 0});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !w.mouseDown) break;
                w.mouseDown = false;
                engine.queuePointer({PointerInput::Phase::Up, w.toCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), 0});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives fingers as fractions of the window: 0.5 across a window 720 wide is
                // 360, which toCanvas then takes like a mouse position.
                int ww = 1, wh = 1;
                SDL_GetWindowSize(w.window, &ww, &wh);
                const Vec2 at = w.toCanvas(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
                if (e.type == SDL_FINGERDOWN) {
                    // Each touch gets a new number, even when the system uses a finger id again,
                    // so two touches are never mixed up.
                    const int id = w.nextFinger++;
                    w.fingers[e.tfinger.fingerId] = id;
                    engine.queuePointer({PointerInput::Phase::Down, at, id});
                    break;
                }
                auto it = w.fingers.find(e.tfinger.fingerId);
                // A finger whose Down was not seen here is ignored.
                if (it == w.fingers.end()) break;
                // Copied before the erase, which makes the iterator invalid.
                const int id = it->second;
                if (e.type == SDL_FINGERUP) w.fingers.erase(it);
                engine.queuePointer({e.type == SDL_FINGERUP ? PointerInput::Phase::Up : PointerInput::Phase::Move, at, id});
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace sg
