/*
 * Binds the engine's component classes to the names by which content templates ask for them. The
 * names are part of the content format: changing one here breaks the templates that use it.
 */
#include "platform/builtin_components.h"

#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/clip_rect.h"
#include "platform/particles.h"
#include "platform/physics2d.h"
#include "platform/render.h"
#include "platform/world.h"

namespace cf {

void RegisterBuiltinComponents(ComponentTypes& types) {
    types.Register<SpriteRenderer>("SpriteRenderer");
    types.Register<TextRenderer>("TextRenderer");
    types.Register<LineRenderer>("LineRenderer");
    types.Register<ParticleSystem>("ParticleSystem");
    types.Register<Collider2D>("Collider2D");
    types.Register<Camera>("Camera");
    types.Register<Animation>("Animation");
    types.Register<ScreenSpace>("ScreenSpace");
    types.Register<ClipRect>("ClipRect");
}

}  // namespace cf
