// The single-precision trigonometry is the program's own (engine/core/FloatTrig.cpp), for the
// game's code and for the shared libraries it loads (Bullet), so runs on the desktop and in the
// browser compute the same floats.
#include <dlfcn.h>
#include <gtest/gtest.h>

extern "C" {
float sinf(float);
float cosf(float);
void sincosf(float, float*, float*);
float tanf(float);
float asinf(float);
float acosf(float);
float atanf(float);
float atan2f(float, float);
}

namespace {

// What the dynamic linker hands a shared library asking for the symbol is the program's own
// definition, not the C library's.
TEST(FloatTrig, SharedLibrariesBindToTheProgramsOwnFunctions) {
    struct Case {
        const char* name;
        void* own;
    };
    const Case cases[] = {
        {"sinf", reinterpret_cast<void*>(&sinf)},
        {"cosf", reinterpret_cast<void*>(&cosf)},
        {"sincosf", reinterpret_cast<void*>(&sincosf)},
        {"tanf", reinterpret_cast<void*>(&tanf)},
        {"asinf", reinterpret_cast<void*>(&asinf)},
        {"acosf", reinterpret_cast<void*>(&acosf)},
        {"atanf", reinterpret_cast<void*>(&atanf)},
        {"atan2f", reinterpret_cast<void*>(&atan2f)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dlsym(RTLD_DEFAULT, c.name), c.own) << c.name;
}

}  // namespace
