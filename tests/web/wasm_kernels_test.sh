#!/usr/bin/env bash
# The blits' inner loops compiled for WebAssembly with SIMD128 (as the web build compiles them)
# and checked against the scalar loops by the same test as on the other processors, run under
# Node.js (scripts/setup.sh installs both).
#   tests/web/wasm_kernels_test.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
command -v emcc >/dev/null && command -v node >/dev/null ||
    { echo "emcc or node is not installed (scripts/setup.sh installs them)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Debian's emcc runs its JavaScript optimiser with Node.js, which finds acorn there.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
sed 's|#include <gtest/gtest.h>|#include "web/gtest_lite.h"|' tests/engine/blit_kernels_test.cpp >"$work/kernels_test.cpp"
cat >>"$work/kernels_test.cpp" <<'MAIN'
int main() {
    for (const gtest_lite::Test& t : gtest_lite::all()) {
        t.run();
        std::printf("ok %s\n", t.name);
    }
    std::printf("vector path in use: %s\n", engine::detail::blitPathName());
    return std::string(engine::detail::blitPathName()) == "simd128" ? 0 : 1;
}
MAIN
emcc -std=c++20 -O2 -msimd128 -Wall -Wextra -Werror -Wno-psabi -Isrc -Itests \
    src/engine/render/blit_kernels_*.cpp src/engine/render/blit_dispatch.cpp "$work/kernels_test.cpp" \
    -sSINGLE_FILE=1 -sENVIRONMENT=node -o "$work/kernels_test.js"
node "$work/kernels_test.js"
