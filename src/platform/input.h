#pragma once
// Input state of one world for the current frame. Backends (the SDL window) and tests and bots
// feed it between frames; the game reads it during the frame. Screen coordinates are pixels
// with (0, 0) at the bottom-left corner and y growing upward, like world coordinates.

#include <functional>
#include <vector>

#include "platform/math.h"

namespace cf {

// Keys the game reads besides the back key (debug tools).
enum class KeyCode { F1, F2, F3, F4, F5, F6, F7, F8, F9, F11, F12, Count };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
  public:
    // Mouse. Button 0 is the left (primary) button.
    Vec2 mousePosition() const { return mouse_; }
    bool GetMouseButton(int b) const { return Valid(b) && held_[b]; }
    bool GetMouseButtonDown(int b) const { return Valid(b) && down_[b]; }
    bool GetMouseButtonUp(int b) const { return Valid(b) && up_[b]; }
    float wheelDelta() const { return wheel_; }  // vertical wheel movement this frame
    bool backKeyDown() const { return back_; }   // the back (Escape) key went down this frame
    // A screen standing over the game (a platform dialog) holds the back key while it stands, as
    // a phone's own dialogs take it: the game's back buttons leave it alone meanwhile.
    void HoldBack() { ++backHolds_; }
    void ReleaseBack() {
        if (backHolds_ > 0) --backHolds_;
    }
    bool backKeyHeld() const { return backHolds_ > 0; }
    // The key went down this frame.
    bool GetKeyDown(KeyCode k) const { return ValidKey(k) && keysDown_[static_cast<int>(k)]; }

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int i) const { return touches_[static_cast<size_t>(i)]; }
    const std::vector<Touch>& touches() const { return touches_; }
    bool touchSupported = false;  // the game reads touches instead of the mouse

    // Whether the pointer (id -1 the mouse, 0.. a finger) is over an interface element; the
    // interface layer installs the test.
    bool IsPointerOverUI(int pointerId = -1) const {
        return pointerOverUI_ && pointerOverUI_(pointerId);
    }
    void SetPointerOverUITest(std::function<bool(int)> test) { pointerOverUI_ = std::move(test); }

    // Feeding, between frames.
    void SetMousePosition(Vec2 p) { mouse_ = p; }
    void PressMouse(int b) {
        if (!Valid(b)) return;
        if (!held_[b]) down_[b] = true;
        held_[b] = true;
    }
    void ReleaseMouse(int b) {
        if (!Valid(b)) return;
        if (held_[b]) up_[b] = true;
        held_[b] = false;
    }
    void AddWheel(float w) { wheel_ += w; }
    void PressBack() { back_ = true; }
    void PressKey(KeyCode k) {
        if (ValidKey(k)) keysDown_[static_cast<int>(k)] = true;
    }
    // Replaces the touches seen in the coming frame.
    void SetTouches(std::vector<Touch> t) { touches_ = std::move(t); }

    // Called by the world after each frame: "this frame" flags are cleared.
    void EndFrame() {
        for (int i = 0; i < kButtons; ++i)
            down_[i] = up_[i] = false;
        wheel_ = 0;
        back_ = false;
        for (bool& k : keysDown_)
            k = false;
        // Ended touches disappear; the others stand still until fed again.
        std::vector<Touch> kept;
        for (auto t : touches_) {
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = {};
            kept.push_back(t);
        }
        touches_ = std::move(kept);
    }

  private:
    static constexpr int kButtons = 3;
    static bool Valid(int b) { return b >= 0 && b < kButtons; }
    static constexpr int kKeys = static_cast<int>(KeyCode::Count);
    static bool ValidKey(KeyCode k) {
        return static_cast<int>(k) >= 0 && static_cast<int>(k) < kKeys;
    }
    bool keysDown_[kKeys] = {};
    Vec2 mouse_;
    bool held_[kButtons] = {}, down_[kButtons] = {}, up_[kButtons] = {};
    float wheel_ = 0;
    bool back_ = false;
    int backHolds_ = 0;
    std::vector<Touch> touches_;
    std::function<bool(int)> pointerOverUI_;
};

// The window or offscreen surface the game is shown on.
struct Screen {
    int width = 540;
    int height = 960;
    float dpi = 160;
    bool neverSleep = false;
    // Pixels at the bottom that an overlay of the platform covers (an ad banner); the interface
    // anchored to the bottom edge stands above them.
    int coveredBottom = 0;
};

}  // namespace cf
