/*
 * Swaps ALSA's error handler for one that does nothing and puts the default back at the end. The
 * setter is looked up by name each time, and a missing library or symbol just skips the step.
 */
#include "platform/sdl/alsa_quiet.h"

#include <dlfcn.h>

namespace cf::sdl {

namespace {

// snd_lib_error_handler_t and snd_lib_error_set_handler of <alsa/error.h>.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                              const char* fmt, ...);
using SetErrorHandler = int (*)(ErrorHandler);

void Silent(const char*, int, const char*, int, const char*, ...) {}

SetErrorHandler SetterOf(void* library) {
    return library ? reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"))
                   : nullptr;
}

}  // namespace

AlsaQuiet::AlsaQuiet() : library_(dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {
    if (SetErrorHandler set = SetterOf(library_)) set(&Silent);
}

AlsaQuiet::~AlsaQuiet() {
    if (!library_) return;
    // Has to come before dlclose, while the library is still held.
    if (SetErrorHandler set = SetterOf(library_)) set(nullptr);  // ALSA's own printing again
    dlclose(library_);
}

}  // namespace cf::sdl
