#pragma once
// The floating score shown where points were made: a text from the content template
// "ScoreBubble", in the colour of the chip that scored, that rises, fades and removes itself.

#include <array>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

namespace cf {

class Animation;

class ScoreBubble : public Component {
  public:
    static const std::array<Color, 6> colors;

    // A bubble showing `score` at a world position, coloured by chip colour id (white outside
    // 0..5). Without a "ScoreBubble" template it is only counted.
    static void Bubbling(int score, Vec3 position, int colorID = -1);
    // Bubbles raised in the current world so far.
    static int count();
    static Color ColorOf(int colorID);

    int colorID = -1;
    int score = 0;

  protected:
    void Start() override;
    void Update() override;

  private:
    Ref<Animation> animationc_;
};

}  // namespace cf
