#pragma once
// Jelly lies under the chip of its slot and loses one layer per hit; clearing all jelly can be
// a level's goal. Its layers left show as a block's do (level_looks.h).

#include <string>
#include <vector>

#include "chips/level_looks.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/template_settings.h"

namespace cf {

class Animation;
class Slot;
class SpriteRenderer;

class Jelly final : public Component {
  public:
    using Settings = LayersSettings;

    int level = Settings{}.level;  // layers left
    Ref<SpriteRenderer> sr;
    bool destroying = false;
    Ref<Animation> anim;

    // One hit; there is no one-hit-per-event rule for jelly.
    void JellyCrush();
    // 100 on a slot with jelly, 0 elsewhere.
    static int GetPotention(const Slot* slot);

    void Configure(const Props& p) override;
    bool ConfiguresLike() const override { return true; }
    void ConfigureLike(const Component& configured) override;
    const Settings& settings() const { return *settings_; }

  protected:
    void Start() override;

  private:
    TemplateSettings<Settings> settings_;

    void ShowLevel();
    Routine DestroyingRoutine();
};

}  // namespace cf
