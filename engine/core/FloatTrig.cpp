// The C library's single-precision trigonometry, replaced for the whole program (the game, glm
// and Bullet alike): glibc and the web's C library round sinf, cosf and the rest differently in
// the last bit, which is enough for a physics run to drift apart between the desktop and the
// browser. Each function here computes in double and rounds once to float; the double functions
// of both libraries agree on these arguments, so both targets get the same floats.
//
// Defining them here wins over the C library at link time: the executable's definitions are
// the ones every shared library (Bullet on the desktop) binds to, and a static link (the web)
// never pulls the library's own.
#include <cmath>

namespace {
// volatile keeps the compiler from narrowing "float(sin(double(x)))" back into sinf(x), which
// would call these very functions again.
double Wide(float x) {
    volatile double d = x;
    return d;
}
}  // namespace

extern "C" {

float sinf(float x) {
    return static_cast<float>(std::sin(Wide(x)));
}
float cosf(float x) {
    return static_cast<float>(std::cos(Wide(x)));
}
void sincosf(float x, float* s, float* c) {
    double d = Wide(x);
    *s = static_cast<float>(std::sin(d));
    *c = static_cast<float>(std::cos(d));
}
float tanf(float x) {
    return static_cast<float>(std::tan(Wide(x)));
}
float asinf(float x) {
    return static_cast<float>(std::asin(Wide(x)));
}
float acosf(float x) {
    return static_cast<float>(std::acos(Wide(x)));
}
float atanf(float x) {
    return static_cast<float>(std::atan(Wide(x)));
}
float atan2f(float y, float x) {
    return static_cast<float>(std::atan2(Wide(y), Wide(x)));
}

}  // extern "C"
