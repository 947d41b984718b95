#!/usr/bin/env bash
# Kelva set-up on a fresh Debian machine.
#
#   ./setup.sh          install dependencies, build Release, install the bundle
#                       into ~/.vst3 and prove it loads and processes audio
#   ./setup.sh --deps   install dependencies only (what CI runs first)
set -euo pipefail

cd "$(dirname "$0")"

APT_PACKAGES=(
    build-essential cmake pkg-config
    juce-modules-source juce-tools
    libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev libxinerama-dev
    libxcursor-dev libxext-dev libxcomposite-dev libxrender-dev libasound2-dev
    fonts-dejavu-core xvfb xauth libxtst6
    libmsgpack-dev libexpat1-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang-14 libfuzzer-14-dev
    clang-format
)

install_deps()
{
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

    local missing=()
    for p in "${APT_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done

    if [ "${#missing[@]}" -gt 0 ]; then
        $sudo apt-get update
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
    fi

    if [ -f package-lock.json ]; then
        npm ci --no-audit --no-fund
    fi
}

install_deps

if [ "${1:-}" = "--deps" ]; then
    exit 0
fi

BUILD_DIR=build
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release
cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target Kelva_VST3 kelva-host

BUNDLE="$BUILD_DIR/Kelva_artefacts/Release/VST3/Kelva.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Kelva.vst3"
cp -r "$BUNDLE" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Kelva.vst3"

mkdir -p "$BUILD_DIR/smoke"
"$BUILD_DIR/tools/kelva-host_artefacts/Release/kelva-host" --plugin "$HOME/.vst3/Kelva.vst3" --out "$BUILD_DIR/smoke"
