#pragma once
// The shortest decimal text that reads back as the same float (0.1f is "0.1", not
// "0.10000000149011612"), for numbers shown to hosts and people.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine {

/// The shortest text of `value` that strtof reads back as `value`; "" for a value that is not
/// finite.
inline std::string shortestFloatText(float value) {
    char text[48];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    if (ec != std::errc()) return {};
    return std::string(text, end);
#else
    // Libraries without float to_chars (Emscripten's): the fewest significant digits that
    // round-trip, from printf's correctly rounded output.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) return text;
    }
    return text;
#endif
}

}  // namespace engine
