#include "platform/text_metrics.h"

#include <utility>

#include "platform/world.h"

namespace cf {

namespace {

struct LentMeasure {
    TextMeasure measure;
};

// Widths of the estimate, in line heights, as the game's font draws them.
constexpr float kWideWidth = 0.84f;    // ideographs, kana, hangul, full-width forms
constexpr float kNarrowWidth = 0.47f;  // letters, digits, signs
constexpr float kSpaceWidth = 0.22f;
constexpr float kBoldExtra = 0.05f;  // a bold line is this much wider, however long

bool Wide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

float EstimateTextWidth(const std::string& text, float lineHeight, bool bold) {
    float units = 0;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (size_t k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        units += c == ' ' ? kSpaceWidth : Wide(c) ? kWideWidth : kNarrowWidth;
    }
    if (units > 0 && bold) units += kBoldExtra;
    return units * lineHeight;
}

float TextWidth(const std::string& text, float lineHeight, bool bold) {
    if (World* world = World::CurrentOrNull()) {
        const TextMeasure& lent = world->Get<LentMeasure>().measure;
        // A backend without a font measures nothing: the estimate stands in.
        if (lent)
            if (const float w = lent(text, lineHeight, bold); w > 0) return w;
    }
    return EstimateTextWidth(text, lineHeight, bold);
}

TextMeasureLoan::TextMeasureLoan(World& world, TextMeasure measure) : world_(world) {
    world_.Get<LentMeasure>().measure = std::move(measure);
}

TextMeasureLoan::~TextMeasureLoan() {
    world_.Get<LentMeasure>().measure = nullptr;
}

}  // namespace cf
