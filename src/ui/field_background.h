#pragma once
// The picture behind the board. It sits under the board camera and covers its whole view without
// stretching: a picture relatively wider than the screen fills the height and runs past the
// sides, a taller one fills the width and runs past the top and bottom. The level map chooses
// the picture per map location (background); a resize or a new picture lays it out again.

#include <optional>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"

namespace cf {

class FieldBackground : public Component {
  public:
    // A picture drawn from a shape: its colours and its aspect (width over height).
    struct Picture {
        Shape shape = Shape::Square;
        Color color{0.2f, 0.14f, 0.3f, 1};
        Glyph glyph = Glyph::None;
        Color glyphColor = Color::white();
        float aspect = 9.0f / 16.0f;
        bool operator==(const Picture&) const = default;
    };
    Ref<SpriteRenderer> image;
    static std::optional<Picture>& background();

    void LoadBackground();

  protected:
    void Awake() override;
    void OnEnable() override { LoadBackground(); }
    void Update() override;

  private:
    Picture shown_;
    int screenW_ = 0, screenH_ = 0;
    float cameraSize_ = 0;
};

}  // namespace cf
