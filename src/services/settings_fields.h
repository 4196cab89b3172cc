#pragma once
// What the readers of settings.json's sections share: the desktop stand-ins' timings.

#include "platform/settings_section.h"

namespace cf {

// A stand-in's duration: 0 to 60 seconds.
inline float StandInSeconds(const SettingsSection& p, const char* key, float def) {
    return static_cast<float>(p.NumberIn(key, 0, 60, def, "0..60 seconds"));
}

}  // namespace cf
