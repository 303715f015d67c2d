#include "engine/render/GlDriverPin.h"

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine::render {

#if defined(__linux__)
namespace {

int PinLibrary(dl_phdr_info* info, size_t /*size*/, void* /*data*/) {
    if (info->dlpi_name && info->dlpi_name[0] != '\0') {
        // RTLD_NOLOAD only takes another reference to a library already mapped; RTLD_NODELETE
        // makes it stay mapped once every reference is dropped.
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}

}  // namespace

void KeepGlDriverLoaded() {
    // Once per process: what it pins is the process's own set of loaded libraries.
    static bool pinned = false;
    if (!pinned) {
        pinned = true;
        dl_iterate_phdr(PinLibrary, nullptr);
    }
}
#else
void KeepGlDriverLoaded() {}
#endif

}  // namespace engine::render
