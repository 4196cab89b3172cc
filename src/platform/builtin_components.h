#pragma once
// The component types the engine itself offers to content templates: "SpriteRenderer",
// "TextRenderer", "LineRenderer", "ParticleSystem", "Collider2D", "Camera", "Animation" and
// "ScreenSpace" (the root of an interface canvas) and "ClipRect" (what an object shows, cut to
// a rect).

namespace cf {
class ComponentTypes;
void RegisterBuiltinComponents(ComponentTypes& types);
}  // namespace cf
