/*
 * Shows the picture that belongs to the selected booster's name. Configure fills two parallel
 * lists, so that names[i] goes with icons[i]. Each time the component is enabled, Refresh looks up
 * the current name and puts the matching look on the Image found by Awake; without that Image it
 * changes nothing.
 */
#include "boosters/selected_booster_icon.h"

#include "platform/props.h"
#include "platform/world.h"
#include "ui/dina_label.h"

namespace cf {

namespace {

constexpr const char* kNameField[] = {"name"};

}  // namespace

void SelectedBoosterIcon::Configure(const Props& p) {
    p.CheckKnown({"icons"});
    // Both lists are emptied together, so configuring again replaces the icons and the indices
    // stay paired.
    names.clear();
    icons.clear();
    if (!p.Has("icons")) return;
    const auto& list = p.raw()["icons"];
    if (!list.is_array()) p.Fail("icons", "expected a list of {\"name\", look}");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string entry = "icons[" + std::to_string(i) + "]";
        const Props icon = p.Element(list[i], entry);
        if (!list[i].is_object()) icon.Fail("name", "expected an object");
        const std::string name = icon.String("name", "");
        if (name.empty()) icon.Fail("name", "is missing");
        names.push_back(name);
        SpriteLook keepSize;
        keepSize.size = {0, 0};  // no size given: the picture keeps its own
        // The look's own fields are checked by its reader; "name" is ours.
        icons.push_back(SpriteLook::Parse(p.Element(list[i], entry, kNameField), keepSize));
    }
}

void SelectedBoosterIcon::Awake() {
    image_ = GetComponent<Image>();
}

void SelectedBoosterIcon::Refresh() {
    const std::string name = ToPlainText(DinaLabel::Value("BoosterSelectedName"));
    world().log().Debug("Booster", "Refresh " + name);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) {
            Image* image = image_.get();
            if (!image) return;
            // Worked on as a copy, so a size borrowed from the renderer is not written back into
            // the configured look.
            SpriteLook look = icons[i];
            // Zero is the mark Configure leaves for "no size given"; the picture then keeps the
            // size its renderer has now.
            if (look.size.x <= 0)
                if (SpriteRenderer* r = image->renderer()) look.size = r->size();
            image->SetSprite(look);
            return;
        }
}

}  // namespace cf
