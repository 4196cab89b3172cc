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

// A long-lived component that a scene cannot do without. A scene checks its pieces once, where
// it is built, so that code reaches them without guards; a missing one is named here.
template <class T>
T& Require(T* service, std::string_view name) {
    if (!service) throw GameError("the scene has no " + std::string(name));
    return *service;
}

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
