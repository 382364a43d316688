#!/usr/bin/env bash
# Runs every benchmark program of the default build and prints its figures.
set -euo pipefail
cd "$(dirname "$0")/.."
for b in build/default/bench/*_bench; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b" 2>/dev/null
done
