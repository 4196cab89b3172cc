/*
 * Turns pointer input into button clicks, and stored looks, values and anchors into sprite,
 * collider and position changes. A button polls the world's input in its update, asks one shared
 * hit test which interface collider is topmost, and on a completed click looks its command strings
 * up in the world's action table. Actions have to be registered before a button template naming
 * them is read, since the commands are checked there when a world is current. Images, sliders and
 * anchors hold their settings as plain fields and push them out through their own Apply, so a
 * field changed directly shows at the next Apply.
 */
#include "platform/ui_controls.h"

#include <algorithm>

#include "platform/physics2d.h"
#include "platform/props.h"
#include "platform/world.h"

namespace cf {

// --- UIActions ---------------------------------------------------------------------------------

namespace {
struct UIActionsStatics {
    UIActions actions;
};

// Splits at the first space, so "A b c" gives "A" and "b c". Without a space, `find` returns npos
// and `substr` takes the whole string as the name. A trailing space leaves `arg` empty, which
// Check treats as no argument.
void SplitCommand(const std::string& command, std::string& name, std::string& arg) {
    const auto space = command.find(' ');
    name = command.substr(0, space);
    arg = space == std::string::npos ? std::string() : command.substr(space + 1);
}
}  // namespace

UIActions& UIActions::Of(World& world) {
    return world.Get<UIActionsStatics>().actions;
}

// A second registration under the same name replaces the first, including its `needsArg`.
void UIActions::Register(const std::string& name, Action action, bool needsArg) {
    actions_[name] = Entry{std::move(action), needsArg};
}

std::string UIActions::Check(const std::string& command) const {
    std::string name, arg;
    SplitCommand(command, name, arg);
    auto it = actions_.find(name);
    if (it == actions_.end()) return "no interface action named '" + name + "'";
    if (it->second.needsArg && arg.empty()) return "the action '" + name + "' needs an argument";
    return {};
}

// Looks up the name but does not test `needsArg`; that rule is applied in Check, so an action run
// directly can receive an empty `arg`.
bool UIActions::Run(const std::string& command, SceneObject& source) const {
    std::string name, arg;
    SplitCommand(command, name, arg);
    auto it = actions_.find(name);
    if (it == actions_.end()) {
        source.world().log().Error("ui", "no interface action named '" + name + "'");
        return false;
    }
    // The entry may be replaced while it runs: run a copy.
    Action action = it->second.action;
    action(source, arg);
    return true;
}

// The names come out sorted, as the map iterates in key order.
std::vector<std::string> UIActions::names() const {
    std::vector<std::string> out;
    for (const auto& [name, entry] : actions_)
        out.push_back(name);
    return out;
}

// --- SpriteLook --------------------------------------------------------------------------------

SpriteLook SpriteLook::Parse(const Props& p, const SpriteLook& base) {
    p.CheckKnown({"shape", "size", "color", "outline", "outlineWidth", "glyph", "glyphColor"});
    // Starting from a copy of `base` lets an absent key keep the base's value.
    SpriteLook l = base;
    if (p.Has("shape") && !ParseShape(p.String("shape", ""), l.shape))
        p.Fail("shape", "unknown shape");
    if (p.Has("size")) l.size = p.Vector("size", Vec3(l.size)).xy();
    l.color = p.Colour("color", l.color);
    // Giving a colour is what switches the outline on. `outlineWidth` alone does not, and no key
    // switches off an outline inherited from `base`.
    if (p.Has("outline")) {
        l.hasOutline = true;
        l.outline = p.Colour("outline", l.outline);
    }
    l.outlineWidth = p.Float("outlineWidth", l.outlineWidth);
    if (p.Has("glyph") && !ParseGlyph(p.String("glyph", ""), l.glyph))
        p.Fail("glyph", "unknown glyph");
    l.glyphColor = p.Colour("glyphColor", l.glyphColor);
    return l;
}

// The reverse of ApplyTo: a snapshot of the fields a look holds. The renderer's offset, tint and
// visibility are not part of a look and are not carried over.
SpriteLook SpriteLook::Of(const SpriteRenderer& r) {
    SpriteLook l;
    l.shape = r.shape();
    l.size = r.size();
    l.color = r.color();
    l.hasOutline = r.hasOutline();
    l.outline = r.outline();
    l.outlineWidth = r.outlineWidth();
    l.glyph = r.glyph();
    l.glyphColor = r.glyphColor();
    return l;
}

void SpriteLook::ApplyTo(SpriteRenderer& r) const {
    r.SetShape(shape);
    r.SetSize(size);
    r.SetColor(color);
    // A look without an outline has to clear it, or the one from the previous look would stay on
    // the renderer.
    if (hasOutline)
        r.SetOutline(outline);
    else
        r.ClearOutline();
    r.SetOutlineWidth(outlineWidth);
    r.SetGlyph(glyph);
    r.SetGlyphColor(glyphColor);
}

// --- Image -------------------------------------------------------------------------------------

void Image::Configure(const Props& p) {
    p.CheckKnown({"sprite"});
    if (p.Has("sprite")) {
        // Omitted keys fall back to the defaults of SpriteLook, not to what the renderer shows
        // now.
        sprite_ = SpriteLook::Parse(p.Child("sprite"), SpriteLook{});
        hasSprite_ = true;
    }
}

// Looks the renderer up on first use and again while none is found, so it can return null before
// Awake has added one.
SpriteRenderer* Image::renderer() {
    if (!renderer_) renderer_ = GetComponent<SpriteRenderer>();
    return renderer_.get();
}

void Image::Awake() {
    if (!renderer()) renderer_ = &gameObject().AddComponent<SpriteRenderer>();
}

// An empty `look` still sets `hasSprite_`; that is how Apply tells "show nothing" from "no look
// was ever given".
void Image::SetSprite(std::optional<SpriteLook> look) {
    sprite_ = std::move(look);
    hasSprite_ = true;
    Apply();
}

void Image::Apply() {
    SpriteRenderer* r = renderer();
    if (!r) return;
    if (hasSprite_ && sprite_) sprite_->ApplyTo(*r);
    // With `hasSprite_` false, visibility follows the enabled state alone and the renderer keeps
    // its own look. With it true, an empty `sprite_` hides the renderer even while the image is
    // enabled.
    r->SetVisible(isActiveAndEnabled() && enabled() && (!hasSprite_ || sprite_.has_value()));
}

// --- Pointer -----------------------------------------------------------------------------------

namespace {
// The last hit test of this world. `hit` is a Ref, so a collider destroyed later in the frame
// reads as null.
struct PointerCache {
    long long frame = -1;
    Vec2 pixel;
    Ref<Collider2D> hit;
    bool any = false;
};
}  // namespace

Collider2D* TopmostUIAt(World& world, Vec2 pixel) {
    auto& cache = world.Get<PointerCache>();
    const long long frame = world.clock().frameCount;
    // There is one entry, so two fingers at different pixels replace each other's result. A null
    // hit is cached too. A collider moved within the frame does not change the answer for the same
    // pixel until the next frame.
    if (cache.frame != frame || cache.pixel != pixel) {
        Collider2D* hit = Physics2D::OverlapScreenPoint(world, pixel);
        cache.frame = frame;
        cache.pixel = pixel;
        cache.hit = hit;
        cache.any = hit != nullptr;
    }
    return cache.hit.get();
}

void InstallPointerOverUI(World& world) {
    World* w = &world;
    // A negative id means the mouse; a finger id not among the current touches counts as not over
    // the interface.
    world.input().SetPointerOverUITest([w](int pointerId) {
        const Input& in = w->input();
        if (pointerId < 0) return TopmostUIAt(*w, in.mousePosition()) != nullptr;
        for (const Touch& t : in.touches())
            if (t.fingerId == pointerId) return TopmostUIAt(*w, t.position) != nullptr;
        return false;
    });
}

// --- Button ------------------------------------------------------------------------------------

void Button::Configure(const Props& p) {
    p.CheckKnown({"onClick", "interactable", "normalColor", "hoverColor", "pressedColor",
                  "disabledColor", "pressedScale"});
    onClick = p.Strings("onClick");
    // Commands can be checked only against a world's action table. With no current world they pass
    // unchecked, and an unknown name shows up as a log error when clicked.
    if (World* w = World::CurrentOrNull())
        for (const std::string& command : onClick)
            if (std::string problem = UIActions::Of(*w).Check(command); !problem.empty())
                p.Fail("onClick", problem);
    interactable = p.Bool("interactable", interactable);
    normalColor = p.Colour("normalColor", normalColor);
    hoverColor = p.Colour("hoverColor", hoverColor);
    pressedColor = p.Colour("pressedColor", pressedColor);
    disabledColor = p.Colour("disabledColor", disabledColor);
    pressedScale = p.Float("pressedScale", pressedScale);
}

void Button::Awake() {
    sprite_ = GetComponent<SpriteRenderer>();
    collider_ = GetComponent<Collider2D>();
    if (!collider_) {
        Collider2D& c = gameObject().AddComponent<Collider2D>();
        // The box copies the sprite's size and offset once, here; nothing in the button follows
        // later changes to the sprite.
        c.SetBox(sprite_ ? sprite_->size() : Vec2{1, 1});
        if (sprite_) c.SetOffset(sprite_->offset());
        collider_ = &c;
    }
    // ApplyLook scales from this value, so a scale set by other code after Awake is overwritten at
    // the next look change.
    restScale_ = gameObject().localScale();
}

bool Button::Over(Vec2 pixel) const {
    Collider2D* mine = collider_.get();
    // Comparing with the topmost collider means an element covering the button takes the press.
    // The `enabled` test matters because the cached hit may have been disabled earlier in the same
    // frame.
    return mine && mine->enabled() && TopmostUIAt(world(), pixel) == mine;
}

void Button::Update() {
    const Input& in = world().input();
    bool wasHovered = hovered_;
    bool wasPressed = pressed();
    if (!interactable) {
        // Turning `interactable` off in mid-press drops the press, so the later release makes no
        // click.
        pressedBy_.reset();
        hovered_ = false;
    } else if (in.touchSupported) {
        hovered_ = false;
        for (const Touch& t : in.touches()) {
            // The first finger to land on the button owns the press; others are ignored until it
            // lifts.
            if (t.phase == TouchPhase::Began && !pressedBy_ && Over(t.position))
                pressedBy_ = t.fingerId;
            if (pressedBy_ && *pressedBy_ == t.fingerId &&
                (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)) {
                // Cleared before Click, so that listeners already see the button as released. A
                // cancelled touch ends the press without a click.
                pressedBy_.reset();
                if (t.phase == TouchPhase::Ended && Over(t.position)) Click();
            }
        }
    } else {
        // Hover needs a hit test only when the mouse is on the move or a button changes.
        const Vec2 mouse = in.mousePosition();
        const bool event = in.GetMouseButtonDown(0) || in.GetMouseButtonUp(0);
        // A press or release tests again even with the mouse at rest, because another element may
        // have covered the button since the last test.
        if (event || mouse != lastMouse_) {
            lastMouse_ = mouse;
            hovered_ = Over(mouse);
        }
        // Down is handled before up, so a press and release reported in the same frame still
        // click.
        if (in.GetMouseButtonDown(0) && hovered_) pressedBy_ = -1;
        if (in.GetMouseButtonUp(0) && pressedBy_ && *pressedBy_ == -1) {
            pressedBy_.reset();
            if (hovered_) Click();
        }
    }
    if (wasHovered != hovered_ || wasPressed != pressed()) lookDirty_ = true;
    // `interactable` is a public field without a setter, so a change is noticed by comparing it
    // with the value last drawn.
    if (lookDirty_ || interactable != lookInteractable_) ApplyLook();
}

void Button::OnDisable() {
    pressedBy_.reset();
    hovered_ = false;
    // A position no real mouse has, so the first update after enabling tests hover again even if
    // the mouse has not moved.
    lastMouse_ = Vec2{-1e9f, -1e9f};
    lookDirty_ = true;
    ApplyLook();
}

void Button::ApplyLook() {
    lookDirty_ = false;
    lookInteractable_ = interactable;
    // Pressed outranks hovered, so a button held with the pointer slid off it keeps the pressed
    // look.
    Color tint = !interactable ? disabledColor
                 : pressed()   ? pressedColor
                 : hovered_    ? hoverColor
                               : normalColor;
    if (SpriteRenderer* s = sprite_.get()) s->SetTint(tint);
    const float k = pressed() ? pressedScale : 1;
    gameObject().SetLocalScale({restScale_.x * k, restScale_.y * k, restScale_.z});
}

void Button::Click() {
    if (!interactable) return;
    // The click may hide or destroy this very button: hold what is needed by value.
    std::vector<std::string> commands = onClick;
    std::vector<std::function<void()>> listeners = listeners_;
    Ref<SceneObject> self(&gameObject());
    for (const std::string& c : commands) {
        // Tested before each command, since the previous one may have destroyed the object; the
        // remaining commands and the listeners are then skipped.
        if (!self) return;
        UIActions::Of(world()).Run(c, *self);
    }
    for (auto& l : listeners)
        l();
    if (self) self->SendMessage("OnClick");
}

// --- Slider ------------------------------------------------------------------------------------

void Slider::Configure(const Props& p) {
    p.CheckKnown({"value", "width", "fill"});
    value_ = std::clamp(p.Float("value", value_), 0.0f, 1.0f);
    width = p.Float("width", width);
    fill = p.String("fill", fill);
}

void Slider::SetValue(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    // Compared after clamping, so setting 1.5 on a full bar does nothing. Changing `width` or
    // `fill` alone is not picked up here.
    if (v == value_) return;
    value_ = v;
    Apply();
}

void Slider::Apply() {
    SceneObject* f = gameObject().Find(fill);
    SpriteRenderer* r = f ? f->GetComponent<SpriteRenderer>() : nullptr;
    if (!r) return;
    Vec2 size = r->size();
    size.x = width * value_;
    r->SetSize(size);
    // The sprite is centred on its offset, so shrinking it needs a shift to hold the left edge.
    // With `width` 200 and value 0.25 the size is 50 and the offset -75: the bar spans -100 to
    // -50.
    r->SetOffset({-(width - size.x) * 0.5f, r->offset().y});
    r->SetVisible(value_ > 0);
}

// --- Anchor ------------------------------------------------------------------------------------

void Anchor::Configure(const Props& p) {
    p.CheckKnown({"anchor", "offset", "stretch", "padding"});
    anchor = p.Vector("anchor", Vec3(anchor)).xy();
    offset = p.Vector("offset", Vec3(offset)).xy();
    stretch = p.Bool("stretch", stretch);
    padding = p.Vector("padding", Vec3(padding)).xy();
}

Vec2 Anchor::CanvasSize(const SceneObject& o) {
    if (const ScreenSpace* canvas = ScreenSpace::CanvasOf(o)) return canvas->Size();
    const Screen& s = o.world().screen();
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

// Recomputes the position from scratch, keeping z. On an 800-wide canvas, `anchor.x` 1 with
// `offset.x` -20 gives 780 right under the canvas and 380 deeper down. The banner height is in
// screen pixels and is scaled to canvas units: 100 of 2000 pixels on a canvas 1000 tall lifts the
// element by 50.
void Anchor::Apply() {
    const Screen& s = world().screen();
    width_ = s.width;
    height_ = s.height;
    coveredBottom_ = s.coveredBottom;
    const Vec2 canvas = CanvasSize(gameObject());
    // Right under the canvas the origin is its bottom-left corner; deeper down, the middle.
    const SceneObject* parent = gameObject().parent();
    const bool onCanvas = parent && parent->GetComponent<ScreenSpace>();
    const Vec2 origin = onCanvas ? Vec2{0, 0} : Vec2{0.5f, 0.5f};
    Vec3 p = gameObject().localPosition();
    p.x = (anchor.x - origin.x) * canvas.x + offset.x;
    p.y = (anchor.y - origin.y) * canvas.y + offset.y;
    // What stands on the bottom edge keeps clear of a banner there.
    if (anchor.y == 0 && !stretch && s.height > 0)
        p.y += static_cast<float>(s.coveredBottom) * canvas.y / static_cast<float>(s.height);
    gameObject().SetLocalPosition(p);
    if (!stretch) return;
    // Padding wider than the canvas gives 0 instead of a negative size.
    const Vec2 size{std::max(0.0f, canvas.x - 2 * padding.x),
                    std::max(0.0f, canvas.y - 2 * padding.y)};
    if (auto* r = GetComponent<SpriteRenderer>()) r->SetSize(size);
    // Colliders of another kind keep their shape, as a size describes only a box.
    if (auto* c = GetComponent<Collider2D>(); c && c->kind() == Collider2D::Kind::Box)
        c->SetBox(size);
}

void Anchor::Update() {
    const Screen& s = world().screen();
    // Watches the screen alone; after changing `anchor`, `offset` or `padding` in code once the
    // object is running, call Apply.
    if (s.width != width_ || s.height != height_ || s.coveredBottom != coveredBottom_) Apply();
}

void RegisterUiControls(World& world) {
    auto& types = world.componentTypes();
    types.Register<Image>("Image");
    types.Register<Button>("Button");
    types.Register<Slider>("Slider");
    types.Register<Anchor>("Anchor");
}

}  // namespace cf
