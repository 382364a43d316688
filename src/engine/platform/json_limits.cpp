#include "engine/platform/json_limits.h"

namespace engine {

std::optional<std::string> jsonLimitProblem(std::string_view text, size_t maxBytes,
                                            size_t maxDepth) {
    if (text.size() > maxBytes) return "longer than " + std::to_string(maxBytes) + " bytes";
    size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // JSON has no place for a raw NUL byte, and the JSON library ends its input at one: it
        // would take the text before it for the whole and drop the rest unread.
        if (c == '\0') return "a NUL byte at byte " + std::to_string(i);
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > maxDepth)
                    return "nested deeper than " + std::to_string(maxDepth) + " levels";
                break;
            case ']':
            case '}':
                // A stray closer makes the text invalid; the parser says so.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return std::nullopt;
}

nlohmann::json parseJsonWithin(std::string_view text, size_t maxBytes, std::string* why,
                               size_t maxDepth) {
    if (std::optional<std::string> problem = jsonLimitProblem(text, maxBytes, maxDepth)) {
        if (why) *why = std::move(*problem);
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    nlohmann::json value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded() && why) *why = "not JSON";
    return value;
}

}  // namespace engine
