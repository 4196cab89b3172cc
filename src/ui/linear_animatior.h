#pragma once
// Sine-wave motion on real time: rotation, scale and position of the object swing around the
// values they had when it was created (or at the last Recalculate), each axis on its own. With a
// `duration`, the swings end after that many seconds back at their centre, so that a board at
// rest stops changing on screen (and the window stops drawing it).

#include "platform/component.h"
#include "platform/math.h"
#include "platform/template_settings.h"

namespace cf {

class LinearAnimatior final : public Component {
  public:
    // The swings, as the template gives them.
    struct Settings {
        bool rotZ = false;
        float rotZampl = 0, rotZfreq = 0, rotZphase = 0, rotZvelocity = 0;
        bool sizeX = false;
        float sizeXampl = 0, sizeXfreq = 0;
        bool sizeY = false;
        float sizeYampl = 0, sizeYfreq = 0;
        bool posX = false;
        float posXampl = 0, posXfreq = 0;
        bool posY = false;
        float posYampl = 0, posYfreq = 0;
        float duration = 0;  // unscaled seconds of swinging; 0 swings for ever
    };

    void Configure(const Props& p) override;
    bool ConfiguresLike() const override { return true; }
    void ConfigureLike(const Component& configured) override;
    const Settings& settings() const { return *settings_; }
    // For an animator made in code.
    void SetSettings(Settings s) { settings_.Set(s); }
    // Takes the object's current pose as the centre of the swings.
    void Recalculate();

  protected:
    void Awake() override { Recalculate(); }
    void Update() override;

  private:
    TemplateSettings<Settings> settings_;
    // The centres of the swings.
    float rotZoffset_ = 0, sizeXoffset_ = 0, sizeYoffset_ = 0, posXoffset_ = 0, posYoffset_ = 0;
    float time_ = 0;  // unscaled seconds since start
};

}  // namespace cf
