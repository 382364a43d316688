#!/usr/bin/env bash
# The drawing figures: for each raster kind and screen size, instructions per pixel of the
# whole frame (step and render through the host's path, counted by callgrind over a few frames:
# the count stays put however busy the machine is), then draw_bench's timing of the same frames
# beside a memcpy of one frame (the frame-write floor), with those counts in its table.
#   scripts/draw_bench.sh [BUILD_DIR] [draw_bench options...]   (e.g. --threads 4, --path sse4.1)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/default}"
shift || true
bench="$build/bench/draw_bench"
[ -x "$bench" ] || { echo "draw_bench: $bench is missing; build first" >&2; exit 2; }
sizes=(1280x720 2340x1080 2560x1440)
kinds=(0 1 2 3 4 5)
frames=3
path_args=()
for ((i = 1; i <= $#; i++)); do
    [ "${!i}" = --path ] && { j=$((i + 1)); path_args=(--path "${!j}"); }
done

counts=""
if command -v valgrind >/dev/null; then
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
    jobs=()
    for size in "${sizes[@]}"; do
        for kind in "${kinds[@]}"; do
            out="$work/$kind@$size"
            timeout 600 valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out.cg" \
                "$bench" "${path_args[@]}" --count "$kind" "$size" "$frames" >/dev/null 2>"$out.log" &
            jobs+=($!)
            # Four at a time.
            if [ ${#jobs[@]} -ge 4 ]; then wait "${jobs[0]}" || true; jobs=("${jobs[@]:1}"); fi
        done
    done
    for j in "${jobs[@]}"; do wait "$j" || true; done
    for size in "${sizes[@]}"; do
        w=${size%x*}
        h=${size#*x}
        for kind in "${kinds[@]}"; do
            ir=$(awk '/^summary:/ {print $2}' "$work/$kind@$size.cg" 2>/dev/null || true)
            [ -n "$ir" ] || continue
            counts+="$kind@$size=$(awk -v ir="$ir" -v f="$frames" -v p="$((w * h))" 'BEGIN {printf "%.1f", ir / f / p}') "
        done
    done
else
    echo "draw_bench: valgrind is not installed: no instruction counts" >&2
fi
PEEPSTER_DRAW_IPP="$counts" "$bench" "$@"
