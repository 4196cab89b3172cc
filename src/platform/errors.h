#pragma once
// Errors carry a clear message up to one boundary (a level start, a loader, the command line),
// which reports it.

#include <stdexcept>
#include <string>
#include <string_view>

namespace cf {

// Bad authored data or saved data: a level file, a template, a page, a preferences file.
struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A request the game cannot honour (a bad argument, a missing template at run time).
struct GameError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// 'text': how messages name the file, key or value they are about.
inline std::string Quoted(std::string_view s) {
    std::string q;
    q.reserve(s.size() + 2);
    q += '\'';
    q.append(s);
    q += '\'';
    return q;
}

}  // namespace cf
