#include "ui/cpanel.h"

#include <algorithm>

#include "platform/animation.h"
#include "platform/props.h"
#include "platform/world.h"

namespace cf {

namespace {
struct CPanelStatics {
    int uiAnimation = 0;
};
int& Counter(World& w) {
    return w.Get<CPanelStatics>().uiAnimation;
}
}  // namespace

int CPanel::uiAnimation() {
    return Counter(World::Current());
}

void CPanel::SetPlaying(bool playing) {
    if (playing == _isPlaying) return;
    _isPlaying = playing;
    Counter(world()) += playing ? 1 : -1;
}

void CPanel::Configure(const Props& p) {
    p.CheckKnown({"show", "hide"});
    show = p.String("show", show);
    hide = p.String("hide", hide);
}

void CPanel::Awake() {
    anim_ = GetComponent<Animation>();
}

Animation* CPanel::anim() {
    if (!anim_) anim_ = GetComponent<Animation>();
    return anim_.get();
}

void CPanel::SetVisible(bool visible, bool immediate) {
    if (gameObject().activeSelf() == visible) return;
    currentClip.clear();
    Animation* a = anim();
    if (visible) {
        gameObject().SetActive(true);
        if (show.empty()) return;
        currentClip = show;
        // The first pose shows at once, before the panel is drawn in its resting layout.
        if (a) a->SetTime(show, 0);
        Step(0);
        if (!currentClip.empty() && a) {
            a->SetTime(show, immediate ? a->Length(show) : 0);
            a->Sample(show);
        }
        return;
    }
    if (hide.empty()) {
        gameObject().SetActive(false);
        return;
    }
    currentClip = hide;
    if (a) a->SetTime(hide, immediate ? a->Length(hide) : 0);
}

void CPanel::Update() {
    if (currentClip.empty()) return;
    Step(std::min(Time::unscaledDeltaTime(), Time::maximumDeltaTime()));
}

void CPanel::Step(float dt) {
    Animation* a = anim();
    // A missing clip has no length: the panel then shows or hides at once.
    if (a && a->Has(currentClip)) {
        a->Advance(currentClip, dt);
        if (a->Time(currentClip) < a->Length(currentClip)) {
            SetPlaying(true);
            return;
        }
    }
    const bool hiding = currentClip == hide;
    currentClip.clear();
    SetPlaying(false);
    if (hiding) gameObject().SetActive(false);
}

void CPanel::OnDisable() {
    // A panel switched off or destroyed mid-clip must not leave the interface busy for good.
    currentClip.clear();
    SetPlaying(false);
}

}  // namespace cf
