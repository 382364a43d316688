#pragma once
// Input lines for `peepster bridge`, as a host writes them.

#include <nlohmann/json.hpp>
#include <string>

namespace test_support {

/// The host's configuration call on "GameRoot" as one bridge line (newline included): the
/// configuration text `configJson` travels as the string "arg", escaped as JSON escapes it.
/// With `at` 0 or more the line asks for delivery at that simulated second.
inline std::string configCallLine(const std::string& configJson, double at = -1) {
    nlohmann::json line = {
        {"object", "GameRoot"}, {"method", "ReceiveGameConfigMessage"}, {"arg", configJson}};
    if (at >= 0) line["at"] = at;
    return line.dump() + "\n";
}

}  // namespace test_support
