#pragma once
// A two-state animation driven by hits, on real time: each hit plays the other clip ("ping" out,
// "pong" back), and a hit while a clip still runs is ignored. It starts at the end of "pong".

#include <string>

#include "platform/component.h"
#include "platform/object.h"

namespace cf {

class Animation;

class PingPongAnimator : public Component {
  public:
    std::string ping, pong;  // clip names
    std::string to;          // "ping" or "pong": the clip last started
    Ref<Animation> anim;

    void Configure(const Props& p) override;
    void Hit();

  protected:
    void Awake() override;
    void Update() override;

  private:
    const std::string& Current() const { return to == "ping" ? ping : pong; }
};

}  // namespace cf
