#pragma once
// One-shot effects (crush bursts): an object made from a template that removes itself after its
// lifetime.

#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/template_settings.h"

namespace cf {

class Effect final : public Component {
  public:
    struct Settings {
        float lifetime = 1;  // seconds of game time
    };
    void Configure(const Props& p) override;
    bool ConfiguresLike() const override { return true; }
    void ConfigureLike(const Component& configured) override;
    const Settings& settings() const { return *settings_; }

  protected:
    void Update() override;

  private:
    TemplateSettings<Settings> settings_;
    float age_ = 0;
};

// Makes the effect template `name` at a world position under the board's container (so that it
// goes with the board); nothing for an empty name. An unknown template is a DataError.
void SpawnEffect(const std::string& name, Vec3 position);

}  // namespace cf
