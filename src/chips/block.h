#pragma once
// A block fills its slot and takes one to three hits; each hit shows one layer less: its tile
// takes the colour of the level it stands at and its "Level<n>" child shows (level_looks.h).

#include <string>
#include <vector>

#include "chips/block_interface.h"
#include "chips/level_looks.h"
#include "platform/math.h"
#include "platform/template_settings.h"

namespace cf {

class Animation;
class SpriteRenderer;

class Block final : public BlockInterface {
  public:
    using Settings = LayersSettings;

    int level = Settings{}.level;  // levels left
    Ref<SpriteRenderer> sr;
    Ref<Animation> anim;
    bool destroying = false;

    void Initialize() override;
    void BlockCrush(bool force) override;
    bool CanBeCrushedByNearSlot() override { return true; }

    int layerEvents() const { return eventCountBorn; }
    void Configure(const Props& p) override;
    bool ConfiguresLike() const override { return true; }
    void ConfigureLike(const Component& configured) override;
    const Settings& settings() const { return *settings_; }

  private:
    TemplateSettings<Settings> settings_;

    void ShowLevel();
    Routine DestroyingRoutine();
};

}  // namespace cf
