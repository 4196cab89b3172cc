#pragma once
// The check of the booster bar in the pages file: every Page button of the bar must open a page
// that holds the action of its item (spoon BoosterCut, finger BoosterFinger, hand BoosterSwitch).

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace cf {

// The action component that uses an item on a page of its own, or null.
const char* BoosterActionFor(const std::string& itemId);

// Adds a problem for each Page button of `ui` (the pages file, read as JSON) whose page is
// missing or holds no matching action.
void CheckBoosterPages(const nlohmann::json& ui, const std::string& file,
                       std::vector<std::string>& errors);

}  // namespace cf
