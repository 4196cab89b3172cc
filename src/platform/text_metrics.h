#pragma once
// How wide a line of text draws, for layouts that set things beside a text or centre a row of
// them. The backend that draws the world lends it its font's measure (`TextMeasureLoan`, for
// as long as it draws); headless, an estimate from the characters stands in, within a few
// percent for the game's font: ideographs and full-width signs a little narrower than a line is
// tall, the others about half as wide.

#include <functional>
#include <string>

namespace cf {

class World;

// The width of `text` on one line `lineHeight` tall, in the units of the height.
using TextMeasure = std::function<float(const std::string& text, float lineHeight, bool bold)>;

// The width in the current world: the lent measure, else the estimate.
float TextWidth(const std::string& text, float lineHeight, bool bold);
float EstimateTextWidth(const std::string& text, float lineHeight, bool bold);

// Lends `measure` to `world` until the loan ends.
class TextMeasureLoan {
  public:
    TextMeasureLoan(World& world, TextMeasure measure);
    ~TextMeasureLoan();
    TextMeasureLoan(const TextMeasureLoan&) = delete;
    TextMeasureLoan& operator=(const TextMeasureLoan&) = delete;

  private:
    World& world_;
};

}  // namespace cf
