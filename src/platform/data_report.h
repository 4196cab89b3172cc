#pragma once
// What a check of data files reports, every problem one line with its file and place: errors
// keep the game from starting, warnings do not.

#include <string>
#include <vector>

namespace cf {

struct DataReport {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    bool ok() const { return errors.empty(); }
};

}  // namespace cf
