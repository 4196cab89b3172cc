/*
 * Keeps a sprite sized and dressed from a picture slot that belongs to the current world. Other
 * code writes the slot through background(). Update compares the slot, the screen size and the
 * parent camera's half-height with what was laid out last, and calls LoadBackground on a
 * difference. LoadBackground records those values as it applies them, and an empty slot leaves the
 * last picture standing.
 */
#include "ui/field_background.h"

#include "platform/camera.h"
#include "platform/world.h"

namespace cf {

namespace {
struct FieldBackgroundStatics {
    std::optional<FieldBackground::Picture> background;
};
}  // namespace

std::optional<FieldBackground::Picture>& FieldBackground::background() {
    return World::Current().Get<FieldBackgroundStatics>().background;
}

void FieldBackground::Awake() {
    image = GetComponent<SpriteRenderer>();
    if (!image) {
        image = &gameObject().AddComponent<SpriteRenderer>();
        // Only a sprite made here is given this sorting; one already on the object keeps its own.
        image->SetSortingLayer("Background");
        image->SetSortingOrder(-100);
    }
}

void FieldBackground::Update() {
    const Screen& s = world().screen();
    const Camera* cam =
        gameObject().parent() ? gameObject().parent()->GetComponent<Camera>() : nullptr;
    const float size = cam ? cam->orthographicSize() : 0;
    if (s.width != screenW_ || s.height != screenH_ || size != cameraSize_ ||
        (background() && !(*background() == shown_)))
        LoadBackground();
}

void FieldBackground::LoadBackground() {
    if (!image) return;
    if (background()) shown_ = *background();
    image->SetShape(shown_.shape);
    image->SetColor(shown_.color);
    image->SetGlyph(shown_.glyph);
    image->SetGlyphColor(shown_.glyphColor);
    const Screen& s = world().screen();
    screenW_ = s.width;
    screenH_ = s.height;
    const Camera* cam =
        gameObject().parent() ? gameObject().parent()->GetComponent<Camera>() : nullptr;
    cameraSize_ = cam ? cam->orthographicSize() : 5;
    const float viewH = 2 * cameraSize_;
    const float screenAspect = s.height > 0 ? static_cast<float>(s.width) / s.height : 1;
    const float viewW = viewH * screenAspect;
    // With half-height 5 on a 1920 by 1080 screen the view is 17.78 by 10; a 9:16 picture is
    // narrower than that, so it becomes 17.78 wide and 31.6 high.
    const float aspect = shown_.aspect > 0 ? shown_.aspect : 1;
    // Cover the view, keeping the picture's shape.
    if (aspect > screenAspect)
        image->SetSize({viewH * aspect, viewH});
    else
        image->SetSize({viewW, viewW / aspect});
    gameObject().SetLocalPosition({0, 0, 10});
}

}  // namespace cf
