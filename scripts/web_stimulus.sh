#!/usr/bin/env bash
# The stimulus figures of every shipped picture as JSON, measured by `peepster check-config`:
#   scripts/web_stimulus.sh PEEPSTER_PROGRAM > stimulus.json
# {"pictures": {"checker_blue": {"periodLeftRight": 64, "periodUpDown": 64}, "spiral_red":
# {"arms": 3}, ...}}; a period is null where the pattern does not change along that motion.
# The demo page turns them into rates for the speed and the picture size chosen.
set -euo pipefail
cd "$(dirname "$0")/.."
peepster="$1"

field() {  # picture, RasterTypeID, key: the figure after the key in check-config's stimulus section
    "$peepster" check-config "{\"SceneTime\":60,\"SceneName\":\"RasterPreview\",\"RasterTypeID\":$2,\"RasterName\":\"$1\",\"RasterSpeed\":0}" |
        awk -v key="$3" '$1 == key { print ($2 == "none:" ? "null" : $2); exit }'
}

printf '{"pictures": {'
sep=""
for file in assets/BackgroundPicture/*.svg; do
    name="$(basename "$file" .svg)"
    case "$name" in
        spiral_*) printf '%s\n  "%s": {"arms": %s}' "$sep" "$name" "$(field "$name" 4 arms)" ;;
        *) printf '%s\n  "%s": {"periodLeftRight": %s, "periodUpDown": %s}' "$sep" "$name" \
               "$(field "$name" 2 period)" "$(field "$name" 0 period)" ;;
    esac
    sep=","
done
printf '\n}}\n'
