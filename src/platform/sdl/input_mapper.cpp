/*
 * Handle writes each SDL event into the world's Input or its ApplicationEvents, and BeginFrame
 * delivers what the previous batch held back. They share the per-batch flags and the finger map,
 * so BeginFrame has to run before a new batch is handled, and SetWindowSize before positions are
 * converted. Touches are copied out of Input, edited and set back as a whole list.
 */
#include "platform/sdl/input_mapper.h"

#include <algorithm>
#include <vector>

#include "platform/application_events.h"
#include "platform/world.h"

namespace cf::sdl {

namespace {

// The engine counts right as 1 and middle as 2, while SDL has them the other way round. Side
// buttons give -1, which Handle reports as not used.
int EngineButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

bool IsQuitKey(const SDL_KeyboardEvent& k) {
    const bool ctrl = (k.keysym.mod & KMOD_CTRL) != 0;
    return k.keysym.sym == SDLK_F10 || (ctrl && k.keysym.sym == SDLK_q);
}

}  // namespace

void InputMapper::SetWindowSize(int windowW, int windowH, int drawableW, int drawableH) {
    drawableW_ = drawableW;
    drawableH_ = drawableH;
    // A 540-point window with a 1080-pixel drawable gives 2; a width of 0 gives 1 instead of a
    // division by zero.
    scaleX_ = windowW > 0 ? static_cast<float>(drawableW) / static_cast<float>(windowW) : 1;
    scaleY_ = windowH > 0 ? static_cast<float>(drawableH) / static_cast<float>(windowH) : 1;
}

// Only a finger going down may claim an index; for other events an unknown id gives -1, so a stray
// motion starts no touch.
int InputMapper::FingerIndex(SDL_FingerID id, bool create) {
    auto it = fingers_.find(id);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The smallest free index, so that the first finger is always touch 0.
    int index = 0;
    // With fingers on 0 and 1, lifting the first frees 0, and the next finger down takes 0 again,
    // not 2.
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const auto& f) { return f.second == index; }))
        ++index;
    fingers_[id] = index;
    return index;
}

void InputMapper::BeginFrame(World& world) {
    Input& in = world.input();
    for (int b = 0; b < kButtons; ++b) {
        if (heldRelease_[b]) in.ReleaseMouse(b);
        heldRelease_[b] = pressed_[b] = false;
    }
    pointerMoved_ = false;
    fingersChanged_.clear();
    if (heldLifts_.empty()) return;
    std::vector<Touch> touches = in.touches();
    for (SDL_FingerID id : heldLifts_) {
        // Looked up before the id is erased below, since the erase forgets the index.
        const int index = FingerIndex(id, false);
        for (Touch& t : touches)
            if (t.fingerId == index) t.phase = TouchPhase::Ended;
        fingers_.erase(id);
    }
    heldLifts_.clear();
    in.SetTouches(std::move(touches));
}

bool InputMapper::HandleFinger(const SDL_TouchFingerEvent& f, Uint32 type, World& world) {
    Input& in = world.input();
    const bool down = type == SDL_FINGERDOWN;
    const int index = FingerIndex(f.fingerId, down);
    if (index < 0) return true;  // a finger we never saw go down
    // The same finger is down again before its held lift was delivered: the lift is dropped, or
    // BeginFrame would end the new touch.
    if (down) heldLifts_.erase(f.fingerId);
    // SDL gives finger positions as fractions from the top left, so y is flipped: 0.25 on a
    // 960-pixel drawable becomes 720.
    const Vec2 pos{f.x * static_cast<float>(drawableW_),
                   (1 - f.y) * static_cast<float>(drawableH_)};
    std::vector<Touch> touches = in.touches();
    auto it = std::find_if(touches.begin(), touches.end(),
                           [&](const Touch& t) { return t.fingerId == index; });
    if (it == touches.end()) {
        // The world no longer lists this touch, so there is nothing to move or end; the finger
        // just gives up its index.
        if (!down) {
            fingers_.erase(f.fingerId);
            return true;
        }
        touches.push_back({index, pos, {}, TouchPhase::Began});
    } else if (down) {
        *it = {index, pos, {}, TouchPhase::Began};
    } else {
        // Motions add up: two of 3 and 4 pixels in one batch add 7. The old position is needed
        // here, so it is replaced only afterwards.
        it->deltaPosition += pos - it->position;
        it->position = pos;
        const bool changed = fingersChanged_.count(index) > 0;
        if (type == SDL_FINGERUP && changed) {
            // Lifted in the batch that began or moved it: the game sees the lift next frame.
            heldLifts_.insert(f.fingerId);
        } else if (type == SDL_FINGERUP) {
            it->phase = TouchPhase::Ended;
            fingers_.erase(f.fingerId);
        } else if (it->phase != TouchPhase::Began) {
            // A touch that began this frame keeps "Began" until the game has seen it.
            it->phase = TouchPhase::Moved;
        }
    }
    if (type != SDL_FINGERUP) fingersChanged_.insert(index);
    // A new touch is appended, so index 0 taken again while 1 is still down would otherwise come
    // after it.
    std::sort(touches.begin(), touches.end(),
              [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
    in.SetTouches(std::move(touches));
    return true;
}

bool InputMapper::Handle(const SDL_Event& e, World& world) {
    Input& in = world.input();
    auto& app = ApplicationEvents::Of(world);
    switch (e.type) {
        case SDL_QUIT:
            app.RequestQuit();
            return true;
        case SDL_APP_WILLENTERBACKGROUND:
            app.SetPaused(true);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            app.SetPaused(false);
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    if (pauseWhenAway) app.SetPaused(true);
                    return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    if (pauseWhenAway) app.SetPaused(false);
                    return true;
                default:
                    return false;
            }
        case SDL_KEYDOWN:
            // Auto-repeat is swallowed, so holding Escape gives one back press.
            if (e.key.repeat) return true;
            if (IsQuitKey(e.key)) {
                app.RequestQuit();
                return true;
            }
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                in.PressBack();
                return true;
            }
            if (e.key.keysym.sym >= SDLK_F1 && e.key.keysym.sym <= SDLK_F9) {
                // SDL's codes for F1 to F9 are consecutive: F1 becomes 0 and F9 becomes 8.
                in.PressKey(static_cast<KeyCode>(e.key.keysym.sym - SDLK_F1));
                return true;
            }
            return false;
        case SDL_MOUSEMOTION:
            // A touch screen also sends mouse events; a game that reads touches ignores them.
            if (e.motion.which == SDL_TOUCH_MOUSEID && in.touchSupported) return true;
            in.SetMousePosition(
                {PixelX(static_cast<float>(e.motion.x)), PixelY(static_cast<float>(e.motion.y))});
            pointerMoved_ = true;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID && in.touchSupported) return true;
            const int b = EngineButton(e.button.button);
            if (b < 0 || b >= kButtons) return false;
            in.SetMousePosition(
                {PixelX(static_cast<float>(e.button.x)), PixelY(static_cast<float>(e.button.y))});
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                // A second click within one batch: the first one's release goes first.
                if (heldRelease_[b]) in.ReleaseMouse(b);
                heldRelease_[b] = false;
                in.PressMouse(b);
                pressed_[b] = true;
            } else if (pressed_[b] || pointerMoved_) {
                // Only noted here; BeginFrame releases the button when the next batch starts.
                // Motion holds the release back even if the press came batches ago.
                heldRelease_[b] = true;
            } else {
                // The press came in an earlier batch and the pointer has not moved in this one, so
                // there is no drag to cut short.
                in.ReleaseMouse(b);
            }
            return true;
        }
        case SDL_MOUSEWHEEL: {
            // preciseY keeps the fractions of a notch that smooth wheels report.
            float y = e.wheel.preciseY;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            in.AddWheel(y);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return HandleFinger(e.tfinger, e.type, world);
        default:
            return false;
    }
}

}  // namespace cf::sdl
