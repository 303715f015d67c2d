#include "engine/libraries/LazyLibrary.h"

#include <cstdio>
#include <cstdlib>

#if defined(NAILRUSH_LAZY_LIBRARIES)
#include <dlfcn.h>
#endif

namespace engine {

#if defined(NAILRUSH_LAZY_LIBRARIES)

bool LazyLibrary::Open(std::string& error) {
    if (IsOpen()) {
        return true;
    }
    std::lock_guard<std::mutex> lock(_opening);
    if (IsOpen()) {
        return true;
    }
    // Never unloaded: bound functions stay valid, and a driver the library loads in turn is not
    // torn down and loaded again by the next window.
    void* handle = dlopen(_soname, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        const char* why = dlerror();
        error = std::string("cannot load ") + _soname + (why ? std::string(": ") + why : "");
        return false;
    }
    _handle.store(handle, std::memory_order_release);
    return true;
}

void* LazyLibrary::Bind(unsigned index) {
    std::string error;
    if (index >= _count || !Open(error)) {
        std::fprintf(stderr, "[error] nailrush: %s\n",
                     index >= _count ? "a call through an unknown stub" : error.c_str());
        std::abort();
    }
    void* function = dlsym(_handle.load(std::memory_order_acquire), _names[index]);
    if (!function) {
        std::fprintf(stderr, "[error] nailrush: %s has no function %s\n", _soname, _names[index]);
        std::abort();
    }
    // Racing first calls from two threads store the same address.
    __atomic_store_n(&_slots[index], function, __ATOMIC_RELEASE);
    return function;
}

#else

// Every library is linked the ordinary way: open from the start.
bool LazyLibrary::Open(std::string&) {
    return true;
}

void* LazyLibrary::Bind(unsigned) {
    std::abort();
}

#endif

}  // namespace engine

// Called by the generated stubs' shared binding routine, with every argument register saved.
extern "C" void* nailrush_lazy_bind(engine::LazyLibrary* library, unsigned index) {
    return library->Bind(index);
}
