#pragma once
// A shared library the program calls as if it were linked the ordinary way, opened only when a
// run first needs it. A headless run never touches SDL, its mixer or GL ES; linking them
// directly made every process load some seventy libraries (codecs, X11, Wayland, PulseAudio,
// JACK) and run their start-up code before main, which cost more than the whole of a headless
// run's first frame.
//
// Stubs generated at build time (cmake/LazyLibraries.cmake) stand in for every function the
// library exports, under the function's own name, so the code calling it (ours or a static
// library's) is unchanged. The first call of a stub opens the library if need be and binds that
// function for good; later calls cost one load and one jump. A run that can carry on without
// the library opens it first with Open, which reports a library that cannot be loaded instead.
#include <atomic>
#include <mutex>
#include <string>

namespace engine {

class LazyLibrary {
public:
    // `names` and `slots` (count entries each) live as long as the program: the generated
    // stubs own them. Without names the library is linked the ordinary way and always open
    // (the web build). Constant-initialised, so no constructor runs at start-up.
    constexpr LazyLibrary(const char* soname, const char* const* names, void** slots,
                          unsigned count)
        : _soname(soname), _names(names), _slots(slots), _count(count) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // Opens the library now if it is not open yet; false with the loader's reason where it
    // cannot be. It stays loaded until the process ends.
    bool Open(std::string& error);
    bool IsOpen() const { return !_names || _handle.load(std::memory_order_acquire) != nullptr; }
    const char* Soname() const { return _soname; }

    // For the stubs: the address of function `index`, which every later call jumps to. A
    // library that cannot be opened, or lacks the function, ends the program with the reason:
    // the caller expected the function to exist and has no way to hear otherwise.
    void* Bind(unsigned index);

private:
    const char* _soname;
    const char* const* _names;
    void** _slots;
    unsigned _count;
    std::atomic<void*> _handle{nullptr};
    std::mutex _opening;
};

}  // namespace engine
