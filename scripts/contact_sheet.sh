#!/usr/bin/env bash
# Remakes the README's picture of every raster: docs/rasters.png, drawn by the program itself.
#   scripts/contact_sheet.sh [BUILD_DIR] [OUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/default}"
out="${2:-docs/rasters.png}"
[ -x "$build/src/peepster" ] || { echo "contact_sheet: build $build first" >&2; exit 2; }
mkdir -p "$(dirname "$out")"
"$build/src/peepster" contact-sheet "$out" --columns 6 --cell 160
