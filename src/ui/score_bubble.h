#pragma once
// The floating score shown where points were made: a text from the content template
// "ScoreBubble", in the colour of the chip that scored, that pops, rises, fades and removes
// itself. It moves itself rather than through a clip: a cascade makes dozens, headless runs too.

#include <array>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/template_settings.h"

namespace cf {

class Props;
class TextRenderer;

class ScoreBubble final : public Component {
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
    struct Settings {
        float lifetime = 0.8f;  // seconds of game time
        float rise = 0.9f;      // world units over the lifetime
    };

    // Reads "lifetime" and "rise".
    void Configure(const Props& p) override;
    bool ConfiguresLike() const override { return true; }
    void ConfigureLike(const Component& configured) override;
    const Settings& settings() const { return *settings_; }

  protected:
    void Start() override;
    void Update() override;

  private:
    TemplateSettings<Settings> settings_;
    Ref<TextRenderer> text_;
    std::vector<Ref<TextRenderer>> texts_;
    float age_ = 0;
    Vec3 start_;
};

}  // namespace cf
