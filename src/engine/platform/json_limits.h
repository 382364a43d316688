#pragma once
// Limits on every JSON text the module reads from outside (host calls, bridge lines, the settings
// file, configuration files). The JSON library builds nested values recursively and frees and
// prints them recursively too, so a text nested a few hundred thousand levels deep would run the
// stack out, and a huge text costs many times its size in memory: both are refused up front by
// one linear pass, before anything is built.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The deepest nesting of arrays and objects taken.
inline constexpr size_t kMaxJsonDepth = 64;
/// The longest host call and bridge line taken, in bytes (1 MiB).
inline constexpr size_t kMaxJsonMessage = size_t{1} << 20;

/// Why `text` is beyond the limits ("longer than N bytes", "nested deeper than N levels", "a NUL
/// byte at byte N"), or nothing. It is one pass over the text; it does not otherwise check that
/// the text is valid JSON.
std::optional<std::string> jsonLimitProblem(std::string_view text, size_t maxBytes,
                                            size_t maxDepth = kMaxJsonDepth);

/// Parses `text` within the limits. A discarded value when the text is beyond them or is not
/// JSON, with the reason in `why` (when given).
nlohmann::json parseJsonWithin(std::string_view text, size_t maxBytes, std::string* why = nullptr,
                               size_t maxDepth = kMaxJsonDepth);

}  // namespace engine
