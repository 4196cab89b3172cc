#pragma once
// What the readers of settings.json's sections share: each field read on its own, so that one
// problem does not hide the next, and the desktop stand-ins' timings.

#include <functional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/props.h"

namespace cf {

// Runs one field's reading; a DataError becomes a listed problem so that the others are read.
inline void ReadField(std::vector<std::string>& errors, const std::function<void()>& read) {
    try {
        read();
    } catch (const DataError& e) {
        errors.push_back(e.what());
    }
}

// A stand-in's duration: 0 to 60 seconds.
inline float StandInSeconds(const Props& p, const char* key, float def) {
    const float v = p.Float(key, def);
    if (!(v >= 0 && v <= 60)) p.Fail(key, "must lie in 0..60 seconds");
    return v;
}

}  // namespace cf
