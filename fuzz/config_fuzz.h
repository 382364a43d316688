#pragma once
// One input of the configuration fuzzer, with what it must keep: shared by the libFuzzer target
// (which aborts on a broken rule) and the test that replays the corpus in the normal build.

#include <string>
#include <string_view>
#include <vector>

namespace config_fuzz {

/// Delivers `text` to the host's entry as the host bridge does, lets an accepted run come up
/// and its raster move, ends it, and checks the rules of the run on the way. Each rule broken
/// is one line of the result; none is empty. One headless engine serves every call.
std::vector<std::string> RunOne(std::string_view text);

}  // namespace config_fuzz
