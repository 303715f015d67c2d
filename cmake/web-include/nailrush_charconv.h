// Floating-point text conversions on top of the C library's printf and strtod, with the results
// std::to_chars and std::from_chars give: the shortest text that reads back as the same value, in
// fixed or exponent form whichever is shorter (fixed on a tie), and general-format parsing that
// takes no leading white space, plus sign or hexadecimal. The web build's <charconv> uses them.
#pragma once
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace nailrush_charconv {

using std::errc;
using std::from_chars_result;
using std::to_chars_result;

template <typename T>
T ReadBack(const char* text) {
    if constexpr (sizeof(T) == sizeof(float))
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

template <typename T>
to_chars_result Shortest(char* first, char* last, T value) {
    constexpr int kMaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    char exp[40];
    int digits = 1;
    for (; digits < kMaxDigits; ++digits) {
        std::snprintf(exp, sizeof exp, "%.*e", digits - 1, static_cast<double>(value));
        if (ReadBack<T>(exp) == value)
            break;
    }
    std::snprintf(exp, sizeof exp, "%.*e", digits - 1, static_cast<double>(value));
    const char* e = std::strchr(exp, 'e');
    int decimalExponent = e ? std::atoi(e + 1) : 0;
    int fixedDecimals = digits - 1 - decimalExponent;
    if (fixedDecimals < 0)
        fixedDecimals = 0;
    char fixed[400];
    std::snprintf(fixed, sizeof fixed, "%.*f", fixedDecimals, static_cast<double>(value));
    const char* best = std::strlen(fixed) <= std::strlen(exp) ? fixed : exp;
    size_t n = std::strlen(best);
    if (static_cast<size_t>(last - first) < n)
        return {last, errc::value_too_large};
    std::memcpy(first, best, n);
    return {first + n, errc()};
}

template <typename T>
from_chars_result Parse(const char* first, const char* last, T& value) {
    // Leading white space, a plus sign and hexadecimal are not part of the general format.
    if (first == last || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r'))
        return {first, errc::invalid_argument};
    char buf[512];
    size_t n = static_cast<size_t>(last - first);
    if (n >= sizeof buf)
        n = sizeof buf - 1;
    std::memcpy(buf, first, n);
    buf[n] = '\0';
    const char* digits = buf[0] == '-' ? buf + 1 : buf;
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        buf[digits + 1 - buf] = '\0';
    char* end = nullptr;
    errno = 0;
    T parsed;
    if constexpr (sizeof(T) == sizeof(float))
        parsed = std::strtof(buf, &end);
    else
        parsed = std::strtod(buf, &end);
    if (end == buf)
        return {first, errc::invalid_argument};
    const char* stop = first + (end - buf);
    if (errno == ERANGE)
        return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc()};
}

}  // namespace nailrush_charconv
