#pragma once
// Interface controls on screen canvases (ScreenSpace): buttons, images, sliders and anchors
// that place an element relative to the screen's edges. A button's hit area is the Collider2D
// on its object, in canvas space, so the topmost interface element under the pointer takes the
// press (Physics2D::OverlapScreenPoint); the same test tells the board and the map that a press
// landed on the interface (InstallPointerOverUI).
//
// Buttons run click actions by name. Actions are registered per world (UIActions); a template
// names them as "Name" or "Name argument", e.g. "UIAssistant.ShowPage Store". A template that
// names an unknown action is a data error when it is read.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"

namespace cf {

class Collider2D;
class Props;
class SceneObject;
class World;

class UIActions {
  public:
    // `source` is the object whose control ran the action (a button), `arg` what follows the
    // name (empty when none was given).
    using Action = std::function<void(SceneObject& source, const std::string& arg)>;

    static UIActions& Of(World& world);

    // `needsArg`: the action wants an argument, and one without is a data error.
    void Register(const std::string& name, Action action, bool needsArg = false);
    bool Has(const std::string& name) const { return actions_.count(name) != 0; }
    // What is wrong with a command ("Name" or "Name arg"), or empty when it can run.
    std::string Check(const std::string& command) const;
    // Runs a command; an unknown one is an error line in the log and returns false.
    bool Run(const std::string& command, SceneObject& source) const;
    std::vector<std::string> names() const;

  private:
    struct Entry {
        Action action;
        bool needsArg = false;
    };
    std::map<std::string, Entry> actions_;
};

// A drawn look: what an image shows (the game has no image files, only shapes).
struct SpriteLook {
    Shape shape = Shape::Square;
    Vec2 size{1, 1};
    Color color = Color::white();
    bool hasOutline = false;
    Color outline = Color::black();
    float outlineWidth = 0.05f;
    Glyph glyph = Glyph::None;
    Color glyphColor = Color::white();

    // Reads {"shape", "size", "color", "outline", "outlineWidth", "glyph", "glyphColor"}; every
    // field is optional and `base` gives the rest.
    static SpriteLook Parse(const Props& p, const SpriteLook& base);
    static SpriteLook Of(const SpriteRenderer& r);
    void ApplyTo(SpriteRenderer& r) const;
};

// What a sprite renderer on the same object shows, as an interface image: enabling and
// disabling the image shows and hides it, and SetSprite changes its look.
class Image : public Component {
  public:
    void Configure(const Props& p) override;

    SpriteRenderer* renderer();
    const std::optional<SpriteLook>& sprite() const { return sprite_; }
    // No look hides the renderer.
    void SetSprite(std::optional<SpriteLook> look);

  protected:
    void Awake() override;
    void OnEnable() override { Apply(); }
    void OnDisable() override { Apply(); }

  private:
    void Apply();
    Ref<SpriteRenderer> renderer_;
    std::optional<SpriteLook> sprite_;
    bool hasSprite_ = false;  // a look was given or set (else the renderer's own stands)
};

// A button. The hit area is the Collider2D on the same object (a box of the sprite's size is
// added when there is none). A press and a release over the button, with the press begun on it,
// make a click: the actions run in order, then the listeners, then the message "OnClick" goes
// to the object's components. The look follows the state by tinting the object's own sprite.
class Button : public Component {
  public:
    void Configure(const Props& p) override;

    std::vector<std::string> onClick;  // action commands
    bool interactable = true;
    Color normalColor = Color::white();
    Color hoverColor{0.92f, 0.92f, 0.92f, 1};
    Color pressedColor{0.75f, 0.75f, 0.75f, 1};
    Color disabledColor{0.55f, 0.55f, 0.55f, 0.7f};
    float pressedScale = 0.95f;

    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    // Runs the click as if the player had clicked (refused when not interactable).
    void Click();
    bool pressed() const { return pressedBy_.has_value(); }
    bool hovered() const { return hovered_; }
    Collider2D* hitArea() const { return collider_.get(); }

  protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

  private:
    void ApplyLook();
    bool Over(Vec2 pixel) const;
    Ref<Collider2D> collider_;
    Ref<SpriteRenderer> sprite_;
    std::vector<std::function<void()>> listeners_;
    std::optional<int> pressedBy_;  // -1 the mouse, 0.. a finger
    bool hovered_ = false;
    Vec3 restScale_{1, 1, 1};
    Vec2 lastMouse_{-1e9f, -1e9f};
    bool lookDirty_ = true;
    bool lookInteractable_ = true;
};

// A horizontal bar: the child "Fill" (or `fill`) shows `value` (0..1) of `width`, growing from
// the left edge.
class Slider : public Component {
  public:
    void Configure(const Props& p) override;

    float value() const { return value_; }
    void SetValue(float v);
    float width = 1;
    std::string fill = "Fill";

  protected:
    void Awake() override { Apply(); }

  private:
    void Apply();
    float value_ = 0;
};

// Places an element relative to the screen: `anchor` (0..1 on each axis of the canvas) plus
// `offset` in canvas units. With `stretch`, the object's sprite and collider take the size of
// the whole canvas (less `padding` on each side). An element right under the canvas is placed
// from the canvas's corner; deeper elements take their parents as centred on the canvas (panels
// are), so the anchor is a local position.
class Anchor : public Component {
  public:
    void Configure(const Props& p) override;

    Vec2 anchor{0.5f, 0.5f};
    Vec2 offset{};
    bool stretch = false;
    Vec2 padding{};

    // The size of the canvas the object is on, in its units (the screen when there is none).
    static Vec2 CanvasSize(const SceneObject& o);
    void Apply();

  protected:
    void OnEnable() override { Apply(); }
    // Again at the first frame, for anchors set up in code after they were added.
    void Start() override { Apply(); }
    void Update() override;

  private:
    int width_ = -1, height_ = -1, coveredBottom_ = -1;
};

// Installs the "pointer over an interface element" test into the world's Input: the mouse
// (pointer -1) or a finger (0..) lies over an enabled collider of an interface canvas.
void InstallPointerOverUI(World& world);
// The topmost interface collider under a pixel, computed once per frame for the same pixel.
Collider2D* TopmostUIAt(World& world, Vec2 pixel);

// Registers Image, Button, Slider and Anchor for content templates.
void RegisterUiControls(World& world);

}  // namespace cf
