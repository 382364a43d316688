#!/usr/bin/env bash
# `make web`: the web module under build/web (peepster.mjs, peepster.wasm, peepster.data,
# peepster.d.ts and the demo page). Needs the native build's assets and program (build/default):
# the assets are packaged from there and the demo's stimulus table is measured by the program.
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
jobs="${JOBS:-$(nproc)}"
out=build/web

deps="$(scripts/web_deps.sh)"
scripts/web_assets.sh build/default/assets "$out/stage"

if [ ! -f "$out/CMakeCache.txt" ]; then
    emcmake cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release \
        -DPEEPSTER_WEB_PREFIX="$deps/prefix" -DPEEPSTER_WEB_STAGE="$PWD/$out/stage" >/dev/null
else
    cmake -S . -B "$out" -DPEEPSTER_WEB_PREFIX="$deps/prefix" >/dev/null
fi
cmake --build "$out" -j "$jobs"

# The demo page's thumbnails and the figures `peepster check-config` gives for each picture.
mkdir -p "$out/pictures"
cp assets/BackgroundPicture/*.svg "$out/pictures/"
scripts/web_stimulus.sh build/default/src/peepster >"$out/stimulus.json.part"
mv "$out/stimulus.json.part" "$out/stimulus.json"
