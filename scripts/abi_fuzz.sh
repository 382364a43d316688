#!/usr/bin/env bash
# Runs the random-call fuzzer of the C ABI (fuzz/abi_fuzz.cpp) from the sanitizer build for
# SECONDS (default 60): sessions from seed FROM (default 1) on, each one its seed's random set-up
# and calls. Exits non-zero on a crash, a sanitizer report or a broken promise, naming the seed;
# `build/asan/abi_fuzz --seed N --verbose` replays that session call by call.
#   scripts/abi_fuzz.sh [SECONDS] [FROM]
# For hours: scripts/abi_fuzz.sh 14400 "$RANDOM"   (any start seed; the log names each session)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
from="${2:-1}"
cmake --preset asan >/dev/null
cmake --build --preset asan --target abi_fuzz -j "${JOBS:-$(nproc)}" >/dev/null

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
# A single allocation past 1 GiB is a fault here: every size the module takes from outside is
# bounded far below that.
export ASAN_OPTIONS="detect_leaks=1:max_allocation_size_mb=1024:allocator_may_return_null=0:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
echo "abi_fuzz: ${seconds}s from seed ${from}"
if ! build/asan/abi_fuzz --seconds "$seconds" --from "$from" 2>"$log"; then
    tail -n 60 "$log" >&2
    seed="$(grep -oE '^abi_fuzz: session [0-9]+' "$log" | tail -n 1 | grep -oE '[0-9]+$' || true)"
    echo "abi_fuzz: FAILED in session ${seed:-?}; replay: build/asan/abi_fuzz --seed ${seed:-N} --verbose" >&2
    exit 1
fi
grep -c '^abi_fuzz: session' "$log" | sed 's/^/abi_fuzz: sessions run: /'
echo "abi_fuzz: no crash, no sanitizer report"
