#pragma once
// Text from outside (the host's configuration) made safe for one log line.

#include <string>
#include <string_view>

/// `text` as one printable line: valid UTF-8 (Chinese included) stays as it is, a back-slash is
/// doubled, "\n", "\r" and "\t" are written as those two characters, and every other control
/// byte, DEL, byte that is not part of valid UTF-8, C1 control or U+2028/U+2029 becomes \xNN
/// per byte. So a line never breaks and the original bytes can be read back from it.
std::string OneLogLine(std::string_view text);

/// `text` as it is, but with the characters that would break a log into lines written out:
/// "\n", "\r" and "\t" as those two characters, every other C0 control, DEL, C1 control and
/// U+2028/U+2029 as \xNN per byte, and a byte that is not part of valid UTF-8 (the log is UTF-8)
/// the same way. Everything else, back-slashes included, is kept byte for byte, so text without
/// such characters reads exactly as it came.
std::string ControlsEscaped(std::string_view text);
