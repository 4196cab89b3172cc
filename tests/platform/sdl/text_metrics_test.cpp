/*
 * Checks that the text width estimate stays near what the painter measures with the real font, and
 * that a lent measure replaces the estimate only while its loan object lives.
 */
#include "platform/text_metrics.h"

#include <gtest/gtest.h>

#include "platform/sdl/offscreen.h"
#include "platform/sdl/render_settings.h"
#include "support/test_world.h"

namespace cf {
namespace {

using test::WorldTest;

class TextMetricsTest : public WorldTest {};

TEST_F(TextMetricsTest, TheEstimateStaysCloseToTheGamesFont) {
    sdl::OffscreenTarget target(100, 100, sdl::LoadRenderSettings("").font, &world().log());
    ASSERT_TRUE(target.painter().hasFont());
    const TextMeasure font = target.painter().Measure();
    for (const char* text : {"得到 1,390 分", "送下 2 颗糖果", "收集", "限 26 步", "20", "abc XYZ"})
        for (bool bold : {false, true}) {
            const float real = font(text, 30, bold);
            // The allowance scales with the measured width: a text 100 wide may be estimated from
            // 92 to 108.
            EXPECT_NEAR(EstimateTextWidth(text, 30, bold), real, real * 0.08f)
                << text << (bold ? " bold" : "");
        }
    EXPECT_EQ(EstimateTextWidth("", 30, true), 0);
}

TEST_F(TextMetricsTest, ALentMeasureServesUntilItsLoanEnds) {
    const float estimate = EstimateTextWidth("收集 20", 30, false);
    {
        // The lent measure ignores the text and gives 30 * 2 = 60, so its use is plain to see. The
        // inner block ends the loan.
        const TextMeasureLoan loan(world(),
                                   [](const std::string&, float h, bool) { return h * 2; });
        EXPECT_EQ(TextWidth("收集 20", 30, false), 60);
    }
    EXPECT_EQ(TextWidth("收集 20", 30, false), estimate);
    // A width of 0 counts as no answer, so the estimate is used even during this loan.
    const TextMeasureLoan fontless(world(), [](const std::string&, float, bool) { return 0.0f; });
    EXPECT_EQ(TextWidth("收集 20", 30, false), estimate) << "a measure without a font";
}

}  // namespace
}  // namespace cf
