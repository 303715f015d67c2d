// Where the libraries are linked the ordinary way (the web build, or a target without lazy
// stubs) they are open from the start.
#if !defined(NAILRUSH_LAZY_LIBRARIES)
#include "engine/libraries/LazyLibrary.h"
#include "engine/libraries/Libraries.h"

namespace engine {
namespace {

constinit LazyLibrary linkedSdl{"SDL2", nullptr, nullptr, 0};
constinit LazyLibrary linkedMixer{"SDL2_mixer", nullptr, nullptr, 0};
constinit LazyLibrary linkedGles{"GLESv2", nullptr, nullptr, 0};

}  // namespace

LazyLibrary& SdlLibrary() {
    return linkedSdl;
}

LazyLibrary& MixerLibrary() {
    return linkedMixer;
}

LazyLibrary& GlesLibrary() {
    return linkedGles;
}

}  // namespace engine
#endif
