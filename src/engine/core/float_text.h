#pragma once
// The shortest decimal text that reads back as the same float (0.1f is "0.1", not
// "0.10000000149011612"), for numbers shown to hosts and people.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine {

/// The shortest text of a finite `value` that strtof reads back as `value`, from printf's
/// correctly rounded output: the fewest significant digits that round-trip. For libraries
/// without float to_chars (Emscripten's).
inline std::string shortestFloatTextByPrintf(float value) {
    char text[48];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

/// The shortest text of `value` that strtof reads back as `value`; "" for a value that is not
/// finite.
inline std::string shortestFloatText(float value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    char text[48];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    if (ec != std::errc()) return {};
    return std::string(text, end);
#else
    if (value != value || value - value != 0.f) return {};  // NaN or an infinity
    return shortestFloatTextByPrintf(value);
#endif
}

}  // namespace engine
