#include "platform/sdl/desktop_window.h"

#include <algorithm>
#include <cstdlib>

#include "platform/application_events.h"
#include "platform/errors.h"
#include "platform/log.h"
#include "platform/sdl/offscreen.h"
#include "platform/text_metrics.h"
#include "platform/world.h"

namespace cf::sdl {

DesktopWindow::DesktopWindow(const WindowOptions& options, Log* log)
    : options_(options), log_(log) {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw GameError(std::string("cannot start SDL video: ") + SDL_GetError());
    sdlVideo_ = true;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw GameError("cannot open the game window: " + why);
    }
    const char* env = std::getenv("CHIPFALL_RENDERER");
    const std::string wanted = env && *env ? env : options.renderer;
    if (wanted != "software") {
        Uint32 flags = SDL_RENDERER_ACCELERATED;
        if (options.settings.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
        renderer_ = SDL_CreateRenderer(window_, -1, flags);
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw GameError("cannot make a renderer for the window: " + why);
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        if (log_) log_->Info("render", std::string("renderer: ") + info.name);
    }
    painter_ = std::make_unique<Painter>(renderer_, options.settings.font, log_);
    painter_->SetShading(options.settings.shading);
    input_.pauseWhenAway = options.pauseWhenAway;
}

DesktopWindow::~DesktopWindow() {
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void DesktopWindow::UpdateSizes(World& world) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &dw, &dh);
    if (dw <= 0 || dh <= 0) return;
    input_.SetWindowSize(ww, wh, dw, dh);
    Screen& s = world.screen();
    s.width = dw;
    s.height = dh;
    float ddpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        s.dpi = ddpi * (ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f);
    if (s.neverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

namespace {

// Steps of game time one drawn frame may catch up on; past that the game runs slower.
constexpr int kMaxStepsPerDraw = 4;

}  // namespace

long long DesktopWindow::Run(World& world, long long maxFrames) {
    WorldScope scope(world);
    const TextMeasureLoan measure(world, painter_->Measure());
    auto& app = ApplicationEvents::Of(world);
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double frameSeconds = 1.0 / std::max(10, options_.settings.framesPerSecond);
    const auto frameTicks = static_cast<Uint64>(frameSeconds * frequency);
    Uint64 last = SDL_GetPerformanceCounter();
    Uint64 nextFrame = last;
    long long frames = 0;
    // Real time not yet stepped. The game advances in fixed steps, as headless play does, so a
    // play in the window runs frame for frame as it would headless (and replays exactly).
    double unstepped = 0;
    bool stepped = true;
    UpdateSizes(world);
    while (!app.quitRequested() && (maxFrames <= 0 || frames < maxFrames)) {
        // The input gathered since the last step goes into the next one.
        if (stepped) input_.BeginFrame(world);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                UpdateSizes(world);
            // The window's pixels may be gone (shown again, resized): draw the next frame.
            if (e.type == SDL_WINDOWEVENT || e.type == SDL_RENDER_TARGETS_RESET ||
                e.type == SDL_RENDER_DEVICE_RESET)
                lastFrame_.clear();
            input_.Handle(e, world);
        }
        if (app.quitRequested()) break;
        UpdateSizes(world);
        const Uint64 now = SDL_GetPerformanceCounter();
        // A long stall (a dragged window, a breakpoint) counts for the clock's maximum frame.
        unstepped += std::min(static_cast<double>(now - last) / frequency,
                              static_cast<double>(world.clock().maximumDeltaTime));
        last = now;
        stepped = false;
        for (int steps = 0; unstepped >= world.fixedStep && steps < kMaxStepsPerDraw; ++steps) {
            if (beforeFrame) beforeFrame(world);
            world.Step(world.fixedStep);
            unstepped -= world.fixedStep;
            stepped = true;
        }
        if (unstepped >= world.fixedStep) unstepped = 0;  // fell behind: the game slows instead
        if (stepped) {
            // A frame that shows what the last one showed is not drawn again: an idle map or a
            // resting board then costs only its step. The last frame is always drawn (a
            // screenshot of it may be taken).
            std::vector<DrawList> frame = BuildFrame(world);
            if (frame != lastFrame_ || app.quitRequested()) {
                painter_->DrawFrame(frame);
                if (afterDraw) afterDraw(world);
                SDL_RenderPresent(renderer_);
                painter_->EndFrame();
                lastFrame_ = std::move(frame);
                ++drawnFrames_;
                stillFrames_ = 0;
            } else {
                ++stillFrames_;
            }
            ++frames;
        }
        // Pace to the frame rate ourselves (vsync does not hold on every driver). Deadlines
        // follow each other, so millisecond sleeps still average to the exact rate.
        nextFrame += frameTicks;
        const Uint64 after = SDL_GetPerformanceCounter();
        if (after > nextFrame + frameTicks) nextFrame = after;  // fell behind: no catching up
        if (stillFrames_ >= kStillFramesBeforeIdle) {
            // Nothing has changed on screen for a while: step less often until something does
            // (any event wakes the loop at once; what the world starts by itself shows within
            // one idle wait).
            SDL_WaitEventTimeout(nullptr, kIdleWaitMs);
            nextFrame = SDL_GetPerformanceCounter();
        } else if (after < nextFrame) {
            SDL_Delay(
                static_cast<Uint32>(static_cast<double>(nextFrame - after) * 1000 / frequency));
        }
    }
    return frames;
}

bool DesktopWindow::SaveScreenshot(const std::string& path, std::string* error) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        if (error) *error = SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels,
                                   s->pitch) == 0;
    if (!ok && error) *error = std::string("cannot read the frame: ") + SDL_GetError();
    if (ok) ok = SaveSurfacePng(s, path, error);
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace cf::sdl
