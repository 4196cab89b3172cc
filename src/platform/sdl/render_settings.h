#pragma once
// The rendering settings, read by the engine (platform/render_settings.h), under the backend's
// names.

#include "platform/render_settings.h"

namespace cf::sdl {

using cf::FontSettings;
using cf::LoadRenderSettings;
using cf::RenderSettings;
using cf::Shading;

}  // namespace cf::sdl
