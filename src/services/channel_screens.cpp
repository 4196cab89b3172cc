/*
 * Builds and runs simple screens on one canvas that outlives scene loads. Overlay opens a screen
 * in a sorting band of its own, and Box, Label and Button fill it, taking their order from that
 * band. Small components then do the work each frame: buttons follow presses, countdowns run
 * callbacks, and the back key goes to the topmost overlay. Canvas units have a fixed height, and
 * ChannelLayout turns anchors into positions in them.
 */
#include "services/channel_screens.h"

#include <cmath>

#include "platform/physics2d.h"
#include "platform/world.h"

namespace cf {

namespace {

struct ChannelUiStatics {
    Ref<SceneObject> canvas;
    Ref<SceneObject> toast;
    // Only ever goes up, so a newer overlay sorts above those made before it.
    int bands = 0;  // overlays made so far
};

}  // namespace

int ChannelOverlay::BaseOrder(const SceneObject& o) {
    // Climbs to the nearest overlay, starting with the object itself. In band 3 the result is 3 *
    // kOrdersPerBand; outside any overlay it is 0. Orders added to it must stay below
    // kOrdersPerBand, or they reach into the next band.
    for (const SceneObject* s = &o; s; s = s->parent())
        if (auto* overlay = s->GetComponent<ChannelOverlay>())
            return overlay->band * kOrdersPerBand;
    return 0;
}

// --- ChannelButton ------------------------------------------------------------------------

void ChannelButton::Click() {
    // A copy: the click may replace or remove this button.
    auto action = onClick;
    if (action) action();
}

bool ChannelButton::Hit(Vec2 pixel) const {
    const Collider2D* own = GetComponent<Collider2D>();
    // It isn't enough for the pixel to lie inside this button: the query must return this very
    // collider, so another one returned in its place takes the press.
    return own && Physics2D::OverlapScreenPoint(world(), pixel) == own;
}

void ChannelButton::Update() {
    const Input& in = world().input();
    bool down = false, up = false;
    Vec2 at;
    if (in.touchSupported) {
        if (in.touchCount() > 0) {
            const Touch& t = in.GetTouch(0);
            down = t.phase == TouchPhase::Began;
            up = t.phase == TouchPhase::Ended;
            at = t.position;
        }
    } else {
        down = in.GetMouseButtonDown(0);
        up = in.GetMouseButtonUp(0);
        at = in.mousePosition();
    }
    // A click needs both press and release on the button; sliding off before letting go cancels
    // it.
    if (down) armed_ = Hit(at);
    if (!up) return;
    const bool clicked = armed_ && Hit(at);
    // Disarmed before Click, because the action may remove this button and nothing here may be
    // touched afterwards.
    armed_ = false;
    if (clicked) Click();
}

// --- ChannelCountdown ---------------------------------------------------------------------

void ChannelCountdown::Start() {
    // Gives the starting number before any time has passed; a countdown set to 0 seconds finishes
    // right here.
    Report();
}

void ChannelCountdown::Update() {
    if (finished_) return;
    seconds -= world().clock().unscaledDeltaTime;
    Report();
}

void ChannelCountdown::Report() {
    if (finished_) return;
    // Rounds up, so 2.3 seconds left reads 3. The small margin absorbs float error: 2.00005 reads
    // 2, not 3.
    const int left = std::max(0, static_cast<int>(std::ceil(seconds - 1e-4f)));
    if (left != shown_) {
        shown_ = left;
        if (onTick) onTick(left);
    }
    // The same margin as above, so onTick has had its 0 before onDone runs.
    if (seconds > 1e-4f) return;
    // Set before the callback so that it runs once only; the copy below keeps the function alive
    // if the callback destroys this component.
    finished_ = true;
    auto done = onDone;
    if (done) done();
}

// --- ChannelCoveredBottom -----------------------------------------------------------------

void ChannelCoveredBottom::Report() {
    cf::Screen& screen = world().screen();
    // From canvas units to screen pixels: a strip 90 high on a screen half the reference height
    // covers 45.
    screen.coveredBottom = static_cast<int>(
        std::lround(height * static_cast<float>(screen.height) / ChannelUi::kReferenceHeight));
}

void ChannelCoveredBottom::OnDisable() {
    world().screen().coveredBottom = 0;
}

// --- ChannelBackKey -----------------------------------------------------------------------

void ChannelBackKey::OnEnable() {
    // Paired with ReleaseBack in OnDisable, so a disabled or removed overlay doesn't go on holding
    // the key.
    world().input().HoldBack();
}

void ChannelBackKey::OnDisable() {
    world().input().ReleaseBack();
}

void ChannelBackKey::Update() {
    if (!world().input().backKeyDown()) return;
    // With overlays in bands 2 and 5 open, the one in band 2 finds a higher order and returns;
    // only the one in band 5 acts.
    const int mine = ChannelOverlay::BaseOrder(gameObject());
    for (const ChannelBackKey* other : world().FindAll<ChannelBackKey>())
        if (ChannelOverlay::BaseOrder(other->gameObject()) > mine) return;
    // A copy: the action may remove this overlay.
    auto action = onBack;
    if (action) action();
}

// --- ChannelLayout ------------------------------------------------------------------------

void ChannelLayout::Apply() {
    const Vec2 canvas = ChannelUi::CanvasSize(world());
    // The anchor is on the canvas; the object may sit under a screen that is placed itself.
    Vec2 origin;
    // Directly under the canvas the origin stays 0. Otherwise the parent's position is taken off:
    // on a canvas 800 wide, anchor 0.5 under a parent at x 400 gives local x 0. Only one parent
    // level is considered.
    if (SceneObject* p = gameObject().parent(); p && !p->GetComponent<ScreenSpace>()) {
        const Vec3 at = p->localPosition();
        origin = {at.x, at.y};
    }
    const Vec2 point{canvas.x * anchor.x + offset.x - origin.x,
                     canvas.y * anchor.y + offset.y - origin.y};
    gameObject().SetLocalPosition({point.x, point.y, gameObject().localPosition().z});
    if (!fillWidth && !fillHeight) return;
    if (auto* sprite = GetComponent<SpriteRenderer>()) {
        // Starts from the present size, so an axis that isn't filled keeps its length.
        Vec2 size = sprite->size();
        if (fillWidth) size.x = canvas.x;
        if (fillHeight) size.y = canvas.y;
        sprite->SetSize(size);
        // The collider has to match the stretched sprite, or the press area would differ from what
        // is seen.
        if (auto* box = GetComponent<Collider2D>()) box->SetBox(size);
    }
}

// --- Building -----------------------------------------------------------------------------

namespace ChannelUi {

SceneObject& Canvas(World& world) {
    auto& st = world.Get<ChannelUiStatics>();
    // A canvas already marked for destruction is replaced, since screens put under it would go
    // with it.
    if (SceneObject* c = st.canvas.get(); c && !c->destroyPending()) return *c;
    SceneObject& canvas = world.CreateObject("ChannelScreen");
    world.DontDestroyOnLoad(&canvas);
    auto& space = canvas.AddComponent<ScreenSpace>();
    space.SetSortingOrder(kCanvasOrder);
    space.SetReferenceHeight(kReferenceHeight);
    space.Refresh();
    st.canvas = &canvas;
    return canvas;
}

Vec2 CanvasSize(World& world) {
    const cf::Screen& s = world.screen();
    // Avoids dividing by zero for a screen without height. A 1920 by 1080 screen gives a width of
    // about 1.78 times the reference height.
    const float height = s.height > 0 ? static_cast<float>(s.height) : 1;
    return {static_cast<float>(s.width) * kReferenceHeight / height, kReferenceHeight};
}

SceneObject& Overlay(World& world, const std::string& name, Vec2 anchor, bool cover,
                     Color backdrop) {
    SceneObject& screen = world.CreateObject(name, &Canvas(world));
    // The band must be set before anything is added, as BaseOrder reads it. The first overlay gets
    // 1, above objects outside any overlay.
    screen.AddComponent<ChannelOverlay>().band = ++world.Get<ChannelUiStatics>().bands;
    auto& layout = screen.AddComponent<ChannelLayout>();
    layout.anchor = anchor;
    layout.Apply();
    if (cover) {
        screen.AddComponent<ChannelBackKey>();
        SceneObject& back = world.CreateObject("Backdrop", &screen);
        auto& sprite = back.AddComponent<SpriteRenderer>();
        sprite.SetShape(Shape::Square);
        sprite.SetColor(backdrop);
        sprite.SetSortingLayer("UI");
        // The lowest order in the band, so boxes and labels with a positive order are drawn over
        // the backdrop.
        sprite.SetSortingOrder(ChannelOverlay::BaseOrder(screen));
        // Added before the layout is applied, because Apply also sizes the collider it finds.
        back.AddComponent<Collider2D>();
        auto& layout = back.AddComponent<ChannelLayout>();
        layout.fillWidth = layout.fillHeight = true;
        layout.Apply();
    }
    return screen;
}

SpriteRenderer& Box(SceneObject& parent, const std::string& name, Vec2 size, Vec2 at, Color color,
                    Shape shape, int order) {
    SceneObject& o = parent.world().CreateObject(name, &parent);
    o.SetLocalPosition({at.x, at.y, 0});
    auto& sprite = o.AddComponent<SpriteRenderer>();
    sprite.SetShape(shape);
    sprite.SetSize(size);
    sprite.SetColor(color);
    sprite.SetSortingLayer("UI");
    sprite.SetSortingOrder(ChannelOverlay::BaseOrder(parent) + order);
    return sprite;
}

TextRenderer& Label(SceneObject& parent, const std::string& name, const std::string& text,
                    float size, Vec2 at, Color color, int order) {
    SceneObject& o = parent.world().CreateObject(name, &parent);
    o.SetLocalPosition({at.x, at.y, 0});
    auto& label = o.AddComponent<TextRenderer>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetSortingLayer("UI");
    label.SetSortingOrder(ChannelOverlay::BaseOrder(parent) + order);
    return label;
}

ChannelButton& Button(SceneObject& parent, const std::string& name, const std::string& text,
                      Vec2 size, Vec2 at, Color color, std::function<void()> onClick) {
    // Order 2 for the box and 3 for its text keep the text in front. The label is a child of the
    // box, and BaseOrder still finds the overlay above them both.
    SpriteRenderer& box = Box(parent, name, size, at, color, Shape::RoundedSquare, 2);
    SceneObject& o = box.gameObject();
    // Hit needs this collider; without it the button would never register a press.
    o.AddComponent<Collider2D>().SetBox(size);
    Label(o, "Label", text, size.y * 0.45f, {0, 0}, Color::white(), 3);
    auto& button = o.AddComponent<ChannelButton>();
    button.onClick = std::move(onClick);
    return button;
}

void Toast(World& world, const std::string& text, float seconds) {
    auto& st = world.Get<ChannelUiStatics>();
    // One toast at a time: a new one replaces the old before its time is up.
    if (SceneObject* old = st.toast.get()) world.Destroy(old);
    SceneObject& screen = Overlay(world, "Toast", {0.5f, 0.12f}, false, {});
    st.toast = &screen;
    Box(screen, "Panel", {460, 80}, {0, 0}, {0, 0, 0, 0.75f}, Shape::Square);
    Label(screen, "Text", text, 26, {0, 0}, Color::white());
    World* w = &world;
    Ref<SceneObject> self(&screen);
    auto& countdown = screen.AddComponent<ChannelCountdown>();
    countdown.seconds = seconds;
    countdown.onDone = [w, self] {
        // The reference is checked because the toast may be gone already.
        if (self) w->Destroy(self.get());
    };
}

}  // namespace ChannelUi

}  // namespace cf
