#pragma once
// Whole numbers written as decimal text, as saved profiles and platform messages carry them:
// surrounding spaces and a leading sign are allowed, anything else is not a number.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cf {

std::optional<int32_t> ParseInt32(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);

// Splits at every `separator`, keeping empty pieces ("a;;b" gives three, "" gives one).
std::vector<std::string_view> SplitKeepingEmpty(std::string_view text, char separator);

}  // namespace cf
