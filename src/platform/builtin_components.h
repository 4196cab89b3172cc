#pragma once
// The component types the engine itself offers to content templates (sprites, texts, lines,
// colliders, animation, particles, cameras).

namespace cf {
class ComponentTypes;
void RegisterBuiltinComponents(ComponentTypes& types);
}  // namespace cf
