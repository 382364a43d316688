#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when some are missing.
# Idempotent and quiet when everything is present; runs as root (or through sudo).
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
    libbox2d-dev nlohmann-json3-dev libcli11-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    fonts-wqy-microhei
    clang libclang-rt-14-dev
    xvfb xauth
    # The web module: Emscripten (its emcc needs acorn), the music encoder, the font cutter,
    # and Chromium for the browser tests.
    emscripten node-acorn vorbis-tools fonttools chromium
)
# npm comes with the machine's Node.js; Debian's own package where it does not.
command -v npm >/dev/null 2>&1 || packages+=(npm)

# The ARM64 cross build (build/arm64, tests under qemu-user): Debian's cross compiler and the
# target's development packages through multiarch. libsdl2-mixer-dev:arm64 resolves only with
# libjack-jackd2-dev:arm64 named in the same install.
packages+=(
    g++-aarch64-linux-gnu qemu-user
    libsdl2-dev:arm64 libsdl2-image-dev:arm64 libsdl2-ttf-dev:arm64 libsdl2-mixer-dev:arm64
    libjack-jackd2-dev:arm64 libbox2d-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    if ! dpkg --print-foreign-architectures | grep -qx arm64; then
        "${sudo_cmd[@]}" dpkg --add-architecture arm64
    fi
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The browser tests' npm packages, exactly as locked, whenever the lock changed.
web_tests="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
if ! cmp -s "$web_tests/package-lock.json" "$web_tests/node_modules/.installed-lock.json"; then
    echo "setup: npm ci in tests/web"
    (cd "$web_tests" && npm ci --no-audit --no-fund --loglevel=error >/dev/null &&
        cp package-lock.json node_modules/.installed-lock.json)
fi
