#pragma once
// Errors carry a clear message up to one boundary (a level start, a loader, the command line),
// which reports it.

#include <stdexcept>
#include <string>

namespace cf {

// Bad authored data or saved data: a level file, a template, a page, a preferences file.
struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A request the game cannot honour (a bad argument, a missing template at run time).
struct GameError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace cf
