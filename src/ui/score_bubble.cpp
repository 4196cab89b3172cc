/*
 * Raises floating score texts and runs their whole life in code. Bubbling makes an object from the
 * template and fills in the score and colour that Start later reads. Start gathers the texts and
 * notes the starting point, and Update derives scale, height and alpha from the bubble's age until
 * it destroys the object.
 */
#include "ui/score_bubble.h"

#include <algorithm>

#include "board/slot.h"
#include "platform/clock.h"
#include "platform/content.h"
#include "platform/props.h"
#include "platform/render.h"
#include "platform/world.h"

namespace cf {

namespace {
struct BubbleStatics {
    int count = 0;
};
constexpr const char* kTemplate = "ScoreBubble";
}  // namespace

const std::array<Color, 6> ScoreBubble::colors = {Color{1, 0.3f, 0.3f}, Color{0.3f, 1, 0.3f},
                                                  Color{0.3f, 0.8f, 1}, Color{1, 1, 0.3f},
                                                  Color{1, 0.3f, 1},    Color{1, 0.6f, 0.3f}};

Color ScoreBubble::ColorOf(int colorID) {
    // The range test comes before the cast, which would turn the default id of -1 into a huge
    // index.
    return colorID >= 0 && colorID < 6 ? colors[static_cast<size_t>(colorID)] : Color::white();
}

void ScoreBubble::Bubbling(int score, Vec3 position, int colorID) {
    World* w = World::CurrentOrNull();
    if (!w) return;
    ++w->Get<BubbleStatics>().count;
    if (!w->content().Has(kTemplate)) return;
    SceneObject& o = w->content().Instantiate(kTemplate);
    o.SetPosition(position);
    ScoreBubble* b = o.GetComponent<ScoreBubble>();
    // A template without the component still works, using the default settings.
    if (!b) b = &o.AddComponent<ScoreBubble>();
    b->score = score;
    b->colorID = colorID;
}

int ScoreBubble::count() {
    World* w = World::CurrentOrNull();
    return w ? w->Get<BubbleStatics>().count : 0;
}

void ScoreBubble::Configure(const Props& p) {
    p.CheckKnown({"lifetime", "rise"});
    // Begins from the defaults, so a key left out gives 0.8 or 0.9 again, not an earlier setting.
    Settings s;
    s.lifetime = p.Float("lifetime", s.lifetime);
    s.rise = p.Float("rise", s.rise);
    // Update divides by the lifetime, so 0 must not get through.
    if (s.lifetime <= 0) p.Fail("lifetime", "must be above 0");
    settings_.Set(s);
}

void ScoreBubble::ConfigureLike(const Component& configured) {
    // The cast is unchecked: the caller must pass a ScoreBubble.
    settings_.ShareFrom(static_cast<const ScoreBubble&>(configured).settings_);
}

void ScoreBubble::Start() {
    // Every text shows the score (a template may give it a dark shadow); the one named "Text",
    // else the first, takes the chip's colour.
    for (TextRenderer* t : gameObject().GetComponentsInChildren<TextRenderer>()) {
        t->SetText(std::to_string(score));
        texts_.emplace_back(t);
        if (t->gameObject().name() == "Text") text_ = t;
    }
    if (!text_ && !texts_.empty()) text_ = texts_.front();
    if (TextRenderer* t = text_.get()) t->SetColor(ColorOf(colorID));
    if (SceneObject* folder = Slot::folder().get()) gameObject().SetParent(folder, true);
    // Taken after the change of parent, because Update works in the new parent's local
    // coordinates.
    start_ = gameObject().localPosition();
    // Applies the opening pose at once instead of leaving the template's scale until the next
    // Update.
    Update();
}

void ScoreBubble::Update() {
    age_ += Time::deltaTime();
    const float t = std::min(age_ / settings().lifetime, 1.0f);
    // A quick pop to full size, a steady rise, and a fade over the last third.
    const float pop = t < 0.2f ? 0.6f + 2.5f * t : 1.0f;
    // The scale climbs from 0.6 to nearly 1.1 just before t = 0.2, then settles at 1.
    gameObject().SetLocalScale({pop, pop, 1});
    gameObject().SetLocalPosition({start_.x, start_.y + settings().rise * t, start_.z});
    // At t = 0.66 the formula gives 0.34 / 0.34 = 1, so the fade begins without a jump and reaches
    // 0 at t = 1.
    for (const Ref<TextRenderer>& text : texts_)
        if (text) text->SetAlpha(t < 0.66f ? 1 : (1 - t) / 0.34f);
    if (age_ >= settings().lifetime) world().Destroy(&gameObject());
}

}  // namespace cf
