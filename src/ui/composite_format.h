#pragma once
// Composite formatting for label templates: "得分 {0:N0}", "{0:00}:{1:00}", "{1,5}". A
// placeholder reads {index[,alignment][:format]}; "{{" and "}}" stand for braces. Values are
// numbers or texts; a format applies to numbers and leaves texts as they are. Formats:
//   D[n]   whole number, at least n digits              {0:D2}   7 -> 07
//   N[n]   thousands separated, n decimals (N = N2)     {0:N0}   12345 -> 12,345
//   F[n]   fixed point, n decimals (F = F2)             {0:F1}   2.25 -> 2.3
//   custom digits of 0 and #, with an optional point    {0:00}   5 -> 05, {0:0.0} 2 -> 2.0
// The alignment pads to that many characters, on the left when positive, on the right when
// negative.

#include <string>
#include <variant>
#include <vector>

namespace cf {

using FormatValue = std::variant<long long, double, std::string>;

// The value as it shows without a format.
std::string ToPlainText(const FormatValue& v);

struct FormatResult {
    std::string text;
    // Empty when the template was read without trouble. A placeholder beyond the values, or a
    // malformed placeholder or format, is reported here and formats as the empty text.
    std::string error;
};

FormatResult FormatComposite(const std::string& pattern, const std::vector<FormatValue>& values);

// What is wrong with a template given `count` values, or empty.
std::string CheckComposite(const std::string& pattern, size_t count);

}  // namespace cf
