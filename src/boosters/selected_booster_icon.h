#pragma once
// The picture of the selected booster (BoosterButton::boosterSelectedId) on the store and the
// booster pages: the icon whose name equals the store name of that item. With no name matching,
// the picture stays as it was.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui_controls.h"

namespace cf {

class SelectedBoosterIcon : public Component {
  public:
    std::vector<std::string> names;  // store catalogue names, one per icon
    std::vector<SpriteLook> icons;

    void Refresh();

    // Reads "icons": a list of {"name": store name, and the look: "shape", "size", "color",
    // "outline", "outlineWidth", "glyph", "glyphColor"}.
    void Configure(const Props& p) override;

  protected:
    void Awake() override;
    void OnEnable() override { Refresh(); }

  private:
    Ref<Image> image_;
};

}  // namespace cf
