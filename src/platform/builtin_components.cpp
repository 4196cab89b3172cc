#include "platform/builtin_components.h"

#include "platform/world.h"

namespace cf {

void RegisterBuiltinComponents(ComponentTypes& types) { (void)types; }

}  // namespace cf
