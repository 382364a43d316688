#!/usr/bin/env bash
# The README's main job: a 60 s training run of the best scene this build has (Flapwing when it
# exists, else RasterPreview). In a window when a display works; otherwise headless with the
# bot, printing the countdown and the end message and writing a few screenshots to out/.
#   scripts/run.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build/default}"
peepster="$build/src/peepster"
[ -x "$peepster" ] || { echo "run: $peepster is missing; build first (cmake --preset default && cmake --build --preset default)" >&2; exit 2; }

scene=RasterPreview
if "$peepster" check-config '{"SceneTime":60,"SceneName":"Flapwing"}' | grep -q '60 s of "Flapwing"'; then
    scene=Flapwing
fi
config="{\"SceneTime\":60,\"SceneName\":\"$scene\",\"RasterTypeID\":2,\"RasterName\":\"thebigsquare_blackandred\",\"RasterSpeed\":180}"

window_works() {
    [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || return 1
    [ -z "${DISPLAY:-}" ] || ! command -v xdpyinfo >/dev/null || xdpyinfo >/dev/null 2>&1
}

if window_works; then
    echo "run: $scene for 60 s in a window (close it to stop)"
    exec "$peepster" run --config "$config"
fi

echo "run: no display; $scene for 60 s headless with the bot, screenshots every 10 s in out/"
rm -rf out/frames && mkdir -p out
rm -f out/screenshot_*.png
# The run stops once the training has ended and "Main" is back; the log goes to out/run.log.
"$peepster" run --headless --bot --config "$config" --screenshots out/frames 2>out/run.log
# Keep a few of the per-second screenshots: the start, two during the run, and the last one.
last="$(ls out/frames | tail -n 1)"
for f in frame_0001.png frame_0010.png frame_0030.png "$last"; do
    [ -f "out/frames/$f" ] && cp "out/frames/$f" "out/screenshot_${f#frame_}"
done
rm -rf out/frames
echo "run: screenshots:" out/screenshot_*.png "(log: out/run.log)"
