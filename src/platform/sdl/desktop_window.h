#pragma once
// The game in a window: a resizable, high-DPI aware SDL window (portrait by default), a frame
// loop on the real clock that paces itself (vsync is used where it works but not trusted), the
// engine's cap on one frame's length, input and application events fed into the world, and a
// clean shutdown on close or the quit key (F10 or Ctrl+Q). A frame that would show the same
// pixels as the last one is stepped but not drawn, and while nothing changes the loop steps
// only every 50 ms or at the next event.

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/input_mapper.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/render_settings.h"

namespace cf {
class World;
class Log;
}  // namespace cf

namespace cf::sdl {

struct WindowOptions {
    int width = 540;  // window points
    int height = 960;
    std::string title = "Chipfall";
    RenderSettings settings;
    // "software" forces SDL's software renderer (also with CHIPFALL_RENDERER=software).
    std::string renderer;
    // Losing focus or being minimised pauses the game (a level in play shows its pause page).
    bool pauseWhenAway = true;
};

class DesktopWindow {
  public:
    // Opens the window; throws GameError with SDL's reason when it cannot.
    DesktopWindow(const WindowOptions& options, Log* log);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Called before every frame's step, with the world current (bots and scripts feed input).
    std::function<void(World&)> beforeFrame;
    // Called after every frame has been drawn and before it is presented.
    std::function<void(World&)> afterDraw;

    // Runs frames until the world asks to quit or `maxFrames` (when above 0) have run. The world
    // steps in fixed steps (World::fixedStep), as many as the real time that passed, calling
    // beforeFrame before every step; a frame is a turn of the loop with at least one step, drawn
    // unless it shows what the last one showed. Returns the number of frames run.
    long long Run(World& world, long long maxFrames = 0);

    // Writes the frame just drawn (call from afterDraw: pixels are read before presenting).
    bool SaveScreenshot(const std::string& path, std::string* error);

    SDL_Window* window() const { return window_; }
    // Frames drawn and presented so far (frames that changed nothing on screen are not).
    long long drawnFrames() const { return drawnFrames_; }
    Painter& painter() { return *painter_; }

  private:
    void UpdateSizes(World& world);

    WindowOptions options_;
    Log* log_;
    bool sdlVideo_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
    InputMapper input_;
    bool vsync_ = false;
    std::vector<DrawList> lastFrame_;  // what the window shows now; empty: draw the next frame
    long long drawnFrames_ = 0;
    int stillFrames_ = 0;  // frames in a row that changed nothing on screen
    // After this many still frames the loop steps at most every kIdleWaitMs.
    static constexpr int kStillFramesBeforeIdle = 10;
    static constexpr int kIdleWaitMs = 50;
};

}  // namespace cf::sdl
