#!/usr/bin/env bash
# The web module's tests: peepster.mjs under Node, then the demo page in headless Chromium
# (tests/web). Needs `make web` (build/web) and the native program (build/default) for the
# reference frames. Each test file runs in a process of its own, one after the other, with a
# time limit per test.
set -euo pipefail
cd "$(dirname "$0")/../tests/web"
exec node --test --test-concurrency=1 --test-timeout=600000 module.test.mjs browser.test.mjs
