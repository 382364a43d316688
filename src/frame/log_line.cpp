#include "frame/log_line.h"

#include <cstdint>

namespace {

/// Length of the valid UTF-8 sequence at the start of `s`, its code point in `cp` (overlongs, surrogates and code points
/// above U+10FFFF are not valid), or 0.
size_t utf8SequenceLength(std::string_view s, uint32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    size_t n;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
        cp = b0 & 0x1Fu;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        cp = b0 & 0x0Fu;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        cp = b0 & 0x07u;
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    for (size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0u) != 0x80u) return 0;
        cp = (cp << 6) | (b & 0x3Fu);
    }
    if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// Both log forms: a line-breaking character is always written out; back-slashes are doubled
// only where the line must be read back exactly.
std::string escaped(std::string_view text, bool doubleBackslash) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            uint32_t cp = 0;
            const size_t n = utf8SequenceLength(text.substr(i), cp);
            // C1 controls (NEL among them) and the Unicode line separators break lines in some
            // viewers; they are written byte by byte like other controls.
            const bool breaksLines = (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
            if (n && !breaksLines) {
                out.append(text.substr(i, n));
                i += n;
                continue;
            }
        }
        switch (byte) {
            case '\\': out += doubleBackslash ? "\\\\" : "\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte >= 0x20 && byte < 0x7F) {
                    out += static_cast<char>(byte);
                } else {
                    out += "\\x";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0xF];
                }
        }
        ++i;
    }
    return out;
}

}  // namespace

std::string OneLogLine(std::string_view text) {
    return escaped(text, true);
}

std::string ControlsEscaped(std::string_view text) {
    return escaped(text, false);
}
