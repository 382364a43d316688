#!/usr/bin/env bash
# Installs a build into a temporary prefix and uses it as a host developer would: builds the
# example host of examples/embed_host once through find_package(peepster) and once through
# pkg-config, runs both, and checks what the package holds and exports. ctest runs it on every
# test run of the normal build.
#   scripts/install_test.sh [BUILD_DIR]     (default build/default)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/default}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
failures=0
fail() { echo "install: FAILED: $*" >&2; failures=$((failures + 1)); }
ok() { echo "install: ok: $*"; }

cmake --install "$build" --prefix "$prefix" >/dev/null
library="$(find "$prefix" -name libpeepster.so -print -quit)"
[ -n "$library" ] || { echo "install: FAILED: no libpeepster.so under the prefix" >&2; exit 1; }
libdir="$(dirname "$library")"
assets="$prefix/share/peepster/assets"
for f in include/peepster/peepster.h bin/peepster share/peepster/assets/BackgroundPicture/thebigsquare_blackandred.svg \
         share/peepster/assets/BackgroundMusic/BGM_00.wav; do
    [ -e "$prefix/$f" ] || fail "$f is not installed"
done
[ -e "$libdir/cmake/peepster/peepsterConfig.cmake" ] || fail "no CMake package"
[ -e "$libdir/pkgconfig/peepster.pc" ] || fail "no pkg-config file"
includes="$(grep -h 'INTERFACE_INCLUDE_DIRECTORIES' "$libdir"/cmake/peepster/peepsterTargets*.cmake)"
[ "$(grep -o 'include' <<<"$includes" | wc -l)" = 1 ] || fail "the CMake package lists its include folder more than once: $includes"

# The dynamic symbol table holds the C ABI and nothing else: exactly the functions the header
# declares, besides the stand-ins for Box2D's step timer and allocation functions (they must be
# found before Box2D's own).
nm -D --defined-only "$library" | awk '{print $3}' | sort -u >"$work/symbols"
timer='^(_ZN7b2TimerC[12]Ev|_ZN7b2Timer5ResetEv|_ZNK7b2Timer15GetMillisecondsEv|_Z15b2Alloc_Defaulti|_Z14b2Free_DefaultPv)$'
[ "$(grep -cE "$timer" "$work/symbols")" = 6 ] || fail "libpeepster.so does not export the stand-ins for Box2D's timer and allocation functions"
grep -vE "$timer" "$work/symbols" >"$work/exported"
grep -oE '[ *]peepster_[a-z0-9_]+\(' "$prefix/include/peepster/peepster.h" | tr -d ' *(' | sort -u >"$work/declared"
if ! diff "$work/declared" "$work/exported" >"$work/exports.diff"; then
    fail "libpeepster.so exports other than the header's functions (< declared only, > exported only):"
    head -20 "$work/exports.diff" >&2
fi
ok "$(du -hL "$library" | cut -f1) library exporting the header's $(wc -l <"$work/declared") functions (and the Box2D stand-ins) and nothing else"

# Two pictures only the installed asset folder has: the module must find its assets there.
cp "$assets/BackgroundPicture/thebigsquare_blackandred.svg" "$assets/BackgroundPicture/only installed.svg"
cp "$assets/BackgroundPicture/thebigsquare_blackandred.svg" "$assets/BackgroundPicture/仅安装.svg"

# A host's CMake build.
cmake -S examples/embed_host -B "$work/cmake-build" -DCMAKE_PREFIX_PATH="$prefix" >"$work/cmake.log" 2>&1 ||
    { cat "$work/cmake.log" >&2; fail "the example does not configure against the package"; }
cmake --build "$work/cmake-build" >>"$work/cmake.log" 2>&1 ||
    { cat "$work/cmake.log" >&2; fail "the example does not build against the package"; }
# A host's build with pkg-config and the C compiler alone.
mkdir -p "$work/pc-build"
# shellcheck disable=SC2046
cc -std=c99 -Wall -Wextra -Werror examples/embed_host/embed_host.c -o "$work/pc-build/embed_host" \
    $(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --cflags --libs peepster) -Wl,-rpath,"$libdir" ||
    fail "the example does not build with pkg-config"

run() {  # run NAME BINARY ARGS...: stdout to $work/NAME.out, stderr to $work/NAME.err
    local name="$1"
    shift
    "$@" >"$work/$name.out" 2>"$work/$name.err" || { cat "$work/$name.out" "$work/$name.err" >&2; return 1; }
}
for b in cmake pc; do
    if run "$b" "$work/$b-build/embed_host"; then
        grep -q "message at 2.0[0-9] s: 剩余时间为0，游戏结束" "$work/$b.out" ||
            fail "$b-built example: no end message after 2 s"
    else
        fail "$b-built example failed"
    fi
done
cmp -s "$work/cmake.out" "$work/pc.out" || fail "the two builds of the example ran differently"
ok "example built with find_package and with pkg-config; both ran the same:"
sed 's/^/    /' "$work/cmake.out"

raster() {
    printf '{"SceneTime":1,"SceneName":"RasterPreview","RasterTypeID":4,"RasterName":"%s","RasterSpeed":100}' "$1"
}
run shipped "$work/cmake-build/embed_host" 1.5 "$(raster thebigsquare_blackandred)" || fail "run with a shipped raster"
run spaced "$work/cmake-build/embed_host" 1.5 "$(raster "only installed")" || fail "run with a spaced name"
run chinese "$work/cmake-build/embed_host" 1.5 "$(raster 仅安装)" || fail "run with a Chinese name"
"$work/cmake-build/embed_host" 1.5 "$(raster "no such picture")" >"$work/missing.out" 2>&1 || true
cmp -s "$work/shipped.out" "$work/spaced.out" || fail "\"only installed\" did not draw as its copy does"
cmp -s "$work/shipped.out" "$work/chinese.out" || fail "\"仅安装\" did not draw as its copy does"
! cmp -s "$work/shipped.out" "$work/missing.out" || fail "a missing picture drew like a found one"
ok "the library takes its assets from the prefix; \"only installed\" and \"仅安装\" load"

checked="$("$prefix/bin/peepster" check-config "$(raster 仅安装)" 2>&1)" || fail "installed peepster check-config failed"
grep -q "BackgroundPicture/仅安装 (found)" <<<"$checked" || fail "the installed program does not see the prefix's assets: $checked"
ok "the installed program takes its assets from the prefix"

# Without its assets the installed copy refuses to start and names the folder; it never falls
# back to the build tree's (which is still there).
mv "$assets" "$work/assets.away"
if "$work/cmake-build/embed_host" 1 "$(raster thebigsquare_blackandred)" >"$work/gone.out" 2>&1; then
    fail "the library started without its installed assets"
fi
grep -q "share/peepster/assets" "$work/gone.out" || fail "the refusal does not name the installed folder: $(head -3 "$work/gone.out")"
! grep -q "$(cd "$build" && pwd)" "$work/gone.out" || fail "the installed library looked into the build tree"
mv "$work/assets.away" "$assets"
ok "without its installed assets the library refuses to start, naming their folder"

if [ "$failures" -ne 0 ]; then
    echo "install: $failures check(s) failed" >&2
    exit 1
fi
echo "install: every check passed"
