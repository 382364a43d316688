#!/usr/bin/env bash
# Builds the libraries of the web module (SDL2, FreeType, SDL2_image, SDL2_ttf, SDL2_mixer,
# Box2D) with Emscripten from Debian's source packages, once per set of versions and flags, into
# a cache folder that CI and later builds reuse. Prints the folder (its prefix/ is the install).
#
# Emscripten's own ports are not used: they download at build time and are older than what the
# module needs (SDL2_image without IMG_LoadSizedSVG_RW).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
jobs="${JOBS:-$(nproc)}"

# Source packages come through a private apt state: the machine's own binary sources with
# deb-src added, so the system's lists stay as they are and no host is named here.
apt_dir="${XDG_CACHE_HOME:-$HOME/.cache}/peepster/apt-src"
mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
: >"$apt_dir/parts/src.sources"
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|$|\n)/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
        "$f" >>"$apt_dir/parts/src.sources"
done
: >"$apt_dir/parts/src.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[ \t]*deb[ \t]/deb-src /p' "$f" >>"$apt_dir/parts/src.list"
done
apt_opts=(-q -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/parts"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")

sources=(libsdl2 freetype libsdl2-image libsdl2-ttf libsdl2-mixer box2d)

version_of() {  # newest version of a source package in the private lists
    { apt-cache "${apt_opts[@]}" showsrc --only-source "$1" 2>/dev/null || true; } |
        awk '/^Version:/ { print $2 }' | sort -V | tail -n 1
}

versions=""
for p in "${sources[@]}"; do versions+="$p=$(version_of "$p") "; done
if [[ "$versions" == *"= "* ]]; then
    apt-get "${apt_opts[@]}" update >/dev/null
    versions=""
    for p in "${sources[@]}"; do versions+="$p=$(version_of "$p") "; done
fi
if [[ "$versions" == *"= "* ]]; then
    echo "web-deps: source packages not found ($versions)" >&2
    exit 1
fi

emcc_version="$(emcc --version | head -n 1)"
# The key: the versions, the compiler, and the recipe (this script from its marker on), so that a
# change of the flags builds anew and a change of the fetching above does not.
recipe="$(sed -n '/^# ---- recipe/,$p' "$0")"
key="$(printf '%s\n%s\n%s\n' "$versions" "$emcc_version" "$recipe" | sha256sum | cut -c1-16)"
root="${PEEPSTER_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/peepster/web-deps-$key}"
prefix="$root/prefix"
# One build at a time per cache folder (a developer's and CI's may start together).
mkdir -p "$(dirname "$root")"
exec 9>"$root.lock"
flock 9
if [ -f "$root/.done" ]; then
    echo "$root"
    exit 0
fi

echo "web-deps: building $versions into $root" >&2
rm -rf "$root"
mkdir -p "$root/src" "$root/build" "$prefix"
for p in "${sources[@]}"; do
    v="$(version_of "$p")"
    if ! ls -d "$root/src/$p-"*/ >/dev/null 2>&1; then
        # Lists older than the archive name files it no longer has: fetch them again once.
        (cd "$root/src" && apt-get "${apt_opts[@]}" source "$p=$v" >"$root/src/$p.log" 2>&1) ||
            { apt-get "${apt_opts[@]}" update >/dev/null &&
              (cd "$root/src" && apt-get "${apt_opts[@]}" source "$p=$v" >"$root/src/$p.log" 2>&1); } ||
            { cat "$root/src/$p.log" >&2; exit 1; }
    fi
done
srcdir() { ls -d "$root/src/$1-"*/ | head -n 1; }

# ---- recipe: everything from here on is part of the cache key.
# Size over speed for the libraries (the module's own code is built for speed).
export CFLAGS="-Os" CXXFLAGS="-Os"
common=(-G "Unix Makefiles" -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_INSTALL_PREFIX="$prefix"
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix")

build() {  # name, source folder, cmake options...
    local name="$1" src="$2"; shift 2
    local b="$root/build/$name"
    emcmake cmake -S "$src" -B "$b" "${common[@]}" "$@" >"$b.log" 2>&1 || { cat "$b.log" >&2; exit 1; }
    cmake --build "$b" -j "$jobs" >>"$b.log" 2>&1 || { tail -n 40 "$b.log" >&2; exit 1; }
    cmake --install "$b" >>"$b.log" 2>&1 || { tail -n 40 "$b.log" >&2; exit 1; }
}

build sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF \
    -DSDL_POWER=OFF -DSDL_FILESYSTEM=ON -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_OPENGL=OFF \
    -DSDL_OPENGLES=OFF
build freetype "$(srcdir freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BROTLI=ON
sdl=(-DSDL2_DIR="$prefix/lib/cmake/SDL2")
build sdl2_image "$(srcdir libsdl2-image)" "${sdl[@]}" -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
    -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_JPG_SAVE=OFF -DSDL2IMAGE_PNG_SAVE=OFF
build sdl2_ttf "$(srcdir libsdl2-ttf)" "${sdl[@]}" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DFreetype_DIR="$prefix/lib/cmake/freetype" \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
build sdl2_mixer "$(srcdir libsdl2-mixer)" "${sdl[@]}" -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_CMD=OFF
export CFLAGS="-O2" CXXFLAGS="-O2"
build box2d "$(srcdir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_DOCS=OFF -DCMAKE_BUILD_TYPE=Release

# The JSON library is header-only: its headers beside the others, so that nothing of the
# build machine's /usr/include reaches the Emscripten compiler.
mkdir -p "$prefix/include"
cp -r /usr/include/nlohmann "$prefix/include/"

rm -rf "$root/build" "$root/src"
touch "$root/.done"
echo "$root"
