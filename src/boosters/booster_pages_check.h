#pragma once
// The check of the booster bar in the pages file: every Page button of the bar must open a page
// that holds the action of its item (spoon BoosterCut, finger BoosterFinger, hand BoosterSwitch).

#include <string>
#include <vector>

#include "platform/json_reader.h"

namespace cf {

// The action component that uses an item on a page of its own, or null.
const char* BoosterActionFor(const std::string& itemId);

// Adds a problem, at the button's place, for each Page button of `ui` (the pages file's root)
// whose page is missing or holds no matching action.
void CheckBoosterPages(const JsonNode& ui, std::vector<std::string>& errors);

}  // namespace cf
