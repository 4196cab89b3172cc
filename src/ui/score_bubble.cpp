#include "ui/score_bubble.h"

#include "board/slot.h"
#include "platform/animation.h"
#include "platform/content.h"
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
    if (!b) b = &o.AddComponent<ScoreBubble>();
    b->score = score;
    b->colorID = colorID;
}

int ScoreBubble::count() {
    World* w = World::CurrentOrNull();
    return w ? w->Get<BubbleStatics>().count : 0;
}

void ScoreBubble::Start() {
    if (auto* text = gameObject().GetComponentInChildren<TextRenderer>()) {
        text->SetText(std::to_string(score));
        text->SetColor(ColorOf(colorID));
    }
    if (SceneObject* folder = Slot::folder().get()) gameObject().SetParent(folder, true);
    animationc_ = GetComponent<Animation>();
    if (Animation* a = animationc_.get()) a->Play();
}

void ScoreBubble::Update() {
    Animation* a = animationc_.get();
    if (!a || !a->isPlaying()) world().Destroy(&gameObject());
}

}  // namespace cf
