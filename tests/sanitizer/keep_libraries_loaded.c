/* Preloaded into the sanitizer build's tests: libraries opened at run time (SDL's back ends,
 * the Vulkan driver, audio plug-ins) stay mapped until the process ends, so memory they still
 * hold at exit is found through their globals and anything LeakSanitizer reports inside them
 * carries their name, which the suppressions file can match. Built without sanitizers. */
#include <dlfcn.h>

int dlclose(void* handle) {
    (void)handle;
    return 0;
}
