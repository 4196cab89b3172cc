#pragma once
// Fades an object's renderers (its own and its children's) in from nothing when it is made, on
// game time: new chips come into sight as they drop into the board instead of popping up above
// it. A renderer whose alpha something else changes meanwhile is left to it. Once done, the
// component goes.

#include <vector>

#include "platform/component.h"
#include "platform/object.h"

namespace cf {

class Renderer;

class FadeIn : public Component {
  public:
    float seconds = 0.15f;

    void Configure(const Props& p) override;
    bool fading() const { return time_ >= 0; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    struct Faded {
        Ref<Renderer> renderer;
        float alpha = 1;  // the alpha it had, restored exactly at the end
        float set = 0;    // the alpha set last
    };
    void Apply(float share);

    std::vector<Faded> faded_;
    float time_ = -1;
};

}  // namespace cf
