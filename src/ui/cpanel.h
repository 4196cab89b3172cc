#pragma once
// A panel of the interface: an object shown and hidden as a whole, with an optional show clip
// and hide clip. The clips are stepped by the panel itself on unscaled time, so panels animate
// while a page has frozen the game. CPanel::uiAnimation() counts the panels whose clip is
// running: while it is above 0 the interface is busy and page changes are refused.

#include <string>

#include "platform/component.h"
#include "platform/object.h"

namespace cf {

class Animation;

class CPanel : public Component {
  public:
    // Panels animating now, across the world.
    static int uiAnimation();

    std::string hide;  // hide clip; empty hides at once
    std::string show;  // show clip; empty shows at once
    std::string currentClip;

    bool isPlaying() const { return _isPlaying; }
    // Counts this panel in or out of uiAnimation when the value changes.
    void SetPlaying(bool playing);

    // Does nothing when the object already is in the requested state. With `immediate`, a clip
    // starts from its end, so the panel takes its final pose at the next frame.
    void SetVisible(bool visible, bool immediate = false);

    // Reads "show" and "hide" (clip names).
    void Configure(const Props& p) override;

  protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

  private:
    // One frame of the running clip.
    void Step(float dt);
    Animation* anim();

    bool _isPlaying = false;
    Ref<Animation> anim_;  // on the same object, found when first needed
};

}  // namespace cf
