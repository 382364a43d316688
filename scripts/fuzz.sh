#!/usr/bin/env bash
# Builds the libFuzzer targets with the `fuzz` preset and runs the configuration fuzzer for
# SECONDS (default 60) from a copy of fuzz/corpus, so the committed corpus never changes.
# Exits non-zero on a crash, a sanitizer report or a leak.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
for tool in clang clang++; do
    command -v "$tool" >/dev/null || { echo "fuzz: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done
if ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
    echo "fuzz: the libFuzzer runtime is missing (libclang-rt-14-dev; scripts/setup.sh installs it)" >&2
    exit 2
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target config_fuzz -j "$(nproc)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r fuzz/corpus "$work/corpus"
mkdir -p "$work/artifacts"

echo "fuzz: config_fuzz for ${seconds}s"
build/fuzz/fuzz/config_fuzz "$work/corpus" \
    -dict=fuzz/config_fuzz.dict -max_total_time="$seconds" -max_len=4096 -detect_leaks=1 -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/" 2>"$work/log" || {
    status=$?
    tail -n 60 "$work/log" >&2
    mkdir -p out/fuzz
    cp "$work"/artifacts/* out/fuzz/ 2>/dev/null && echo "fuzz: crashing inputs copied to out/fuzz/" >&2
    exit "$status"
}
grep -E "^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb)" "$work/log" || true
echo "fuzz: no crash, no leak"
