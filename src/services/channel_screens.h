#pragma once
// What the desktop channel shows: a canvas above the game's own, and on it the dialogs, ad
// cards, toasts, banner and floating button of a channel SDK, made of plain shapes and texts.
// Everything here runs on real time, so it goes on while the game's time stands still.

#include <functional>
#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/render.h"

namespace cf {

class World;

// Clicked by a press and a release over its object's collider (the mouse, or the first finger
// where the game reads touches). A press that began elsewhere clicks nothing.
class ChannelButton : public Component {
  public:
    std::function<void()> onClick;
    // What a tap does.
    void Click();

  protected:
    void Update() override;

  private:
    bool Hit(Vec2 pixel) const;
    bool armed_ = false;
};

// Counts `seconds` of real time down. onTick hears the whole seconds left (rounded up) at the
// first frame and whenever they change; onDone runs once, at zero.
class ChannelCountdown : public Component {
  public:
    float seconds = 0;
    std::function<void(int secondsLeft)> onTick;
    std::function<void()> onDone;
    bool finished() const { return finished_; }

  protected:
    void Start() override;
    void Update() override;

  private:
    void Report();
    int shown_ = -1;
    bool finished_ = false;
};

// Keeps its object at a point of the canvas (anchor: fractions of its width and height, plus an
// offset in canvas units), and its sprite and collider as wide or as tall as the canvas when
// asked, whatever the window's shape.
class ChannelLayout : public Component {
  public:
    Vec2 anchor{0.5f, 0.5f};
    Vec2 offset{};
    bool fillWidth = false;
    bool fillHeight = false;
    void Apply();

  protected:
    void Awake() override { Apply(); }
    void Update() override { Apply(); }
};

// While it stands, tells the screen that the bottom `height` canvas units are covered (a banner),
// so that the game's interface anchored to the bottom edge stands above it.
class ChannelCoveredBottom : public Component {
  public:
    float height = 0;

  protected:
    void OnEnable() override { Report(); }
    void Update() override { Report(); }
    void OnDisable() override;

  private:
    void Report();
};

// On an overlay that covers the game: while it stands it holds the back key, so that the game
// below does not hear it, and a press runs `onBack` of the topmost such overlay (nothing, for
// one without: an ad or the consent dialog waits for its own buttons).
class ChannelBackKey : public Component {
  public:
    std::function<void()> onBack;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

// The root of one overlay. Each overlay draws in a band of sorting orders of its own, above
// every overlay shown before it, so that a dialog opened over an ad is drawn and clicked first.
class ChannelOverlay : public Component {
  public:
    int band = 0;
    static constexpr int kOrdersPerBand = 10;
    // The first order of the band of the overlay `o` belongs to (0 outside overlays).
    static int BaseOrder(const SceneObject& o);
};

namespace ChannelUi {

// Canvas units: the canvas is this tall on every screen.
constexpr float kReferenceHeight = 960;
constexpr int kCanvasOrder = 1000;  // above every canvas of the game

// The canvas, made on first use and kept across scene loads.
SceneObject& Canvas(World& world);
// Its size in canvas units.
Vec2 CanvasSize(World& world);

// An overlay on the canvas at `anchor`; with `cover`, a backdrop of `backdrop` colour over the
// whole screen that also takes every press meant for what lies below.
SceneObject& Overlay(World& world, const std::string& name, Vec2 anchor, bool cover,
                     Color backdrop);
SpriteRenderer& Box(SceneObject& parent, const std::string& name, Vec2 size, Vec2 at, Color color,
                    Shape shape = Shape::RoundedSquare, int order = 1);
TextRenderer& Label(SceneObject& parent, const std::string& name, const std::string& text,
                    float size, Vec2 at, Color color, int order = 3);
// Orders are within the parent's overlay band (0..9).
// A box with a label and a collider; its label is the child "Label".
ChannelButton& Button(SceneObject& parent, const std::string& name, const std::string& text,
                      Vec2 size, Vec2 at, Color color, std::function<void()> onClick);

// A short message near the bottom for `seconds`; it replaces the one shown before.
void Toast(World& world, const std::string& text, float seconds);

}  // namespace ChannelUi

}  // namespace cf
