#!/usr/bin/env bash
# Prints the README's table of stimulus figures for every shipped picture, from
# `peepster check-config` (which measures them from the pictures themselves).
#   scripts/stimulus_table.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
peepster="${1:-build/default}/src/peepster"

# field NAME TYPE SPEED KEY: the figure after KEY in check-config's stimulus section.
field() {
    "$peepster" check-config "{\"SceneTime\":60,\"SceneName\":\"RasterPreview\",\"RasterTypeID\":$2,\"RasterName\":\"$1\",\"RasterSpeed\":$3}" |
        awk -v key="$4" '$1 == key { print ($2 == "none:" ? "-" : $2); exit }'
}

echo "| picture | period sliding left/right | period sliding up/down | cycles/s left/right, RasterSpeed 0 / 400 | cycles/s up/down, RasterSpeed 0 / 400 |"
echo "|---|---|---|---|---|"
for file in assets/BackgroundPicture/*.svg; do
    name="$(basename "$file" .svg)"
    case "$name" in spiral_*) continue ;; esac
    echo "| $name | $(field "$name" 2 0 period) | $(field "$name" 0 0 period) |" \
        "$(field "$name" 2 0 temporal) / $(field "$name" 2 400 temporal) |" \
        "$(field "$name" 0 0 temporal) / $(field "$name" 0 400 temporal) |"
done
echo
echo "| spiral | arms | cycles/s, RasterSpeed 0 / 400 |"
echo "|---|---|---|"
for file in assets/BackgroundPicture/spiral_*.svg; do
    name="$(basename "$file" .svg)"
    echo "| $name | $(field "$name" 4 0 arms) | $(field "$name" 4 0 temporal) / $(field "$name" 4 400 temporal) |"
done
