#pragma once
// Checks that a message names a place, as "file.json:12:5: what".

#include <cctype>
#include <string_view>

namespace cf::test {

// Whether `text` holds `prefix` followed by `numbers` whole numbers, each ended by ':', and then
// a space. (Not std::regex: GCC 12's warns of uninitialized values in the sanitizer build.)
inline bool NamesPlace(std::string_view text, std::string_view prefix, int numbers) {
    for (size_t at = text.find(prefix); at != std::string_view::npos;
         at = text.find(prefix, at + 1)) {
        size_t i = at + prefix.size();
        int found = 0;
        for (; found < numbers; ++found) {
            const size_t digits = i;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
                ++i;
            if (i == digits || i >= text.size() || text[i] != ':') break;
            ++i;
        }
        if (found == numbers && i < text.size() && text[i] == ' ') return true;
    }
    return false;
}

}  // namespace cf::test
