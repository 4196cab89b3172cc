#pragma once
// A chip's squash when it lands (the message "OnHit", sent when a fall or a knock-back ends): a
// short springy wobble of its scale, wider and flatter first, on game time. Looks only: it never
// starts while a clip plays on the object, and it lets go at once when anything else changes
// the scale (a teleport, a shrink), so the game's own scale changes always win.

#include <string>

#include "platform/component.h"
#include "platform/template_settings.h"

namespace cf {

class LandingBump final : public Component {
  public:
    struct Settings {
        float amount = 0.14f;  // the first squash: x grows and y shrinks by this share
        float length = 0.28f;  // seconds
    };

    void Configure(const Props& p) override;
    bool ConfiguresLike() const override { return true; }
    void ConfigureLike(const Component& configured) override;
    const Settings& settings() const { return *settings_; }
    bool OnMessage(std::string_view name, const std::any& arg) override;
    bool bumping() const { return time_ >= 0; }

  protected:
    void Update() override;

  private:
    TemplateSettings<Settings> settings_;
    float time_ = -1;  // < 0: at rest
    Vec3 set_;         // the scale set last frame
};

}  // namespace cf
