#!/usr/bin/env bash
# Stages the web module's asset package from the native build's asset folder:
#   scripts/web_assets.sh NATIVE_ASSET_DIR STAGE_DIR
# STAGE_DIR/assets holds the same files, with the music tracks as Ogg Vorbis instead of WAVE (the
# module reads either; the length an Ogg file declares is the WAVE's to the sample), and
# STAGE_DIR/font.ttf the text font cut to the characters the module's sources hold.
set -euo pipefail
cd "$(dirname "$0")/.."
src="$1"
stage="$2"
font="${PEEPSTER_FONT:-/usr/share/fonts/truetype/wqy/wqy-microhei.ttc}"

mkdir -p "$stage/assets"
# Only what changed is copied again; the music is encoded only when its track changed.
(cd "$src" && find . -type f ! -name '.*' ! -path './BackgroundMusic/*' -print0) |
    while IFS= read -r -d '' f; do
        if ! cmp -s "$src/$f" "$stage/assets/$f"; then
            mkdir -p "$(dirname "$stage/assets/$f")"
            cp "$src/$f" "$stage/assets/$f"
        fi
    done
mkdir -p "$stage/assets/BackgroundMusic"
for wav in "$src"/BackgroundMusic/*.wav; do
    ogg="$stage/assets/BackgroundMusic/$(basename "$wav" .wav).ogg"
    if [ ! -f "$ogg" ] || [ "$wav" -nt "$ogg" ]; then
        oggenc --quiet -q 1 -o "$ogg.part" "$wav"
        mv "$ogg.part" "$ogg"
    fi
done

# Every character a text of the module can show: printable ASCII and whatever else the
# sources spell out (the HUD's, the tips' and the panels' texts live there).
chars="$stage.font-chars.txt"
{
    printf '%s' ' !"#$%&'"'"'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_`abcdefghijklmnopqrstuvwxyz{|}~'
    find src -name '*.cpp' -o -name '*.h' | sort | xargs cat | LC_ALL=C.UTF-8 grep -o -P '[^\x00-\x7F]' | sort -u | tr -d '\n'
} >"$chars.new"
if ! cmp -s "$chars.new" "$chars" || [ ! -f "$stage/font.ttf" ] || [ "$font" -nt "$stage/font.ttf" ]; then
    # Outlines, hinting and kerning as they are, so the glyphs come out as the native build draws
    # them.
    pyftsubset "$font" --font-number=0 --text-file="$chars.new" --output-file="$stage/font.ttf.part" \
        --layout-features='*' --legacy-kern --hinting --notdef-outline --name-IDs='*' \
        --no-prune-unicode-ranges
    mv "$stage/font.ttf.part" "$stage/font.ttf"
fi
mv "$chars.new" "$chars"
