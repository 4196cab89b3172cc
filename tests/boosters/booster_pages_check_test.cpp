// The check of the booster bar's pages: a Page button must open a page that holds its action.

#include "boosters/booster_pages_check.h"

#include <gtest/gtest.h>

namespace cf {
namespace {

// A bar whose spoon button (from a template) opens `page`, and a panel holding `action`.
JsonDoc Ui(const std::string& page, const std::string& action) {
    std::string text = R"({
      "templates": {"SpoonButton": {"components": [
        {"type": "BoosterButton", "boosterItemId": "spoon", "buttonType": "Page", "value": "PAGE"}]}},
      "panels": [
        {"name": "Bar", "object": {"children": [{"template": "SpoonButton", "name": "Spoon"}]}},
        {"name": "SpoonPanel", "object": {"children": [{"name": "Action", "components": [{"type": "ACTION"}]}]}}],
      "pages": [{"name": "BoosterSpoon", "panels": ["Bar", "SpoonPanel"]}]})";
    text.replace(text.find("PAGE"), 4, page);
    text.replace(text.find("ACTION"), 6, action);
    return JsonDoc(text, "ui.json");
}

TEST(BoosterPagesCheck, APageButtonNeedsItsPageAndTheMatchingAction) {
    std::vector<std::string> errors;
    CheckBoosterPages(Ui("BoosterSpoon", "BoosterCut").Root(), errors);
    EXPECT_TRUE(errors.empty()) << errors.front();

    CheckBoosterPages(Ui("BoosterSpoon", "BoosterFinger").Root(), errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "ui.json:3:9: panel 'Bar'/Spoon: BoosterButton 'spoon': the page 'BoosterSpoon' "
              "holds no BoosterCut")
        << "at the button in its template";

    errors.clear();
    CheckBoosterPages(Ui("Spoons", "BoosterCut").Root(), errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("opens the page 'Spoons', which is missing"), std::string::npos);
}

}  // namespace
}  // namespace cf
