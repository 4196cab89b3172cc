#pragma once
// A weed fills its slot, breaks at one hit, and spreads to a neighbouring slot after every move
// in which no weed was hit.

#include <string>
#include <vector>

#include "chips/block_interface.h"
#include "platform/template_settings.h"

namespace cf {

class Animation;

class Weed final : public BlockInterface {
  public:
    struct Settings {
        std::string crush_effect;  // effect template of its end
    };

    Ref<Animation> anim;
    bool destroying = false;
    // A weed's code in a level's block layer and in the logical field.
    static constexpr int kBlockCode = 4;

    // Live weeds in creation order; weeds waiting to grow; the move of the last weed hit.
    static std::vector<Ref<Weed>>& all();
    static int& seed();
    static int& lastWeedCrush();

    void Initialize() override;
    void BlockCrush(bool force) override;
    bool CanBeCrushedByNearSlot() override { return true; }

    // Grows up to `seed` new weeds on random free neighbours of the live weeds.
    static void Grow();

    void Configure(const Props& p) override;
    bool ConfiguresLike() const override { return true; }
    void ConfigureLike(const Component& configured) override;
    const Settings& settings() const { return *settings_; }

  protected:
    void OnDestroy() override;

  private:
    TemplateSettings<Settings> settings_;

    Routine DestroyingRoutine();
};

}  // namespace cf
