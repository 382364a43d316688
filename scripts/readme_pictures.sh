#!/usr/bin/env bash
# Remakes the README's pictures under docs/ from headless runs of the program itself.
#   scripts/readme_pictures.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
peepster="${1:-build/default}/src/peepster"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

shot() {  # name config second
    "$peepster" run --headless --bot --width 960 --height 540 --seconds "$3" --keep-going \
        --config "$2" --screenshots "$tmp/$1" >/dev/null 2>&1
    cp "$tmp/$1/$(printf 'frame_%04d.png' "$3")" "docs/$1.png"
}

# RotorAce with a new player's upgrades (armour and gun at their first level, the first drone),
# one picture per level: the seed draws the level of the first game, the second is one in its
# boss phase.
rotorace_shot() {  # level seed second
    printf '{"int":{"armorLvl":1,"playerGunLvl":1,"dronesLvl":1},"float":{}}' >"$tmp/new.json"
    "$peepster" run --headless --bot --width 960 --height 540 --seconds "$3" --keep-going \
        --seed "$2" --settings "$tmp/new.json" --screenshots "$tmp/rotorace$1" \
        --config '{"SceneTime":200,"SceneName":"RotorAce","RasterTypeID":4,"RasterName":"spiral_blue","RasterSpeed":100}' \
        >/dev/null 2>&1
    cp "$tmp/rotorace$1/$(printf 'frame_%04d.png' "$3")" "docs/rotorace_level$1.png"
}

mkdir -p docs
shot flapwing '{"SceneTime":60,"SceneName":"Flapwing","RasterTypeID":2,"RasterName":"thebigsquare_blackandred","RasterSpeed":180}' 6
shot skyhop '{"SceneTime":60,"SceneName":"Skyhop","RasterTypeID":4,"RasterName":"spiral_blue","RasterSpeed":100}' 8
rotorace_shot 1 3 60    # the boss
rotorace_shot 2 4 72    # the boss
rotorace_shot 3 5 60    # the boss
rotorace_shot 4 2 70    # the boss
rotorace_shot 5 1 139   # the second boss, after the wave ran again
rotorace_shot 6 10 170  # the big boss with the stream behind it
shot raster_preview '{"SceneTime":60,"SceneName":"RasterPreview","RasterTypeID":0,"RasterName":"blockette_checker_green","RasterSpeed":120}' 2
scripts/contact_sheet.sh "${1:-build/default}" >/dev/null
echo "docs: $(ls docs)"
