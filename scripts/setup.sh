#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing Tavrin need, when any is missing.
set -euo pipefail

# clang-16 and its runtime libraries build the fuzz targets with libFuzzer (scripts/fuzz.sh);
# xvfb runs bench/start_up_bench.sh.
packages=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-multimedia-dev
          qt6-image-formats-plugins fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev
          clang-format clang-16 libclang-rt-16-dev help2man desktop-file-utils appstream dpkg-dev
          # zlib unpacks the game's compressed BIFF and BAM files.
          zlib1g-dev
          # The Windows build and Wine to test it: MinGW-w64 with posix threads, GoogleTest's
          # sources to build it for Windows.
          g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev libz-mingw-w64-dev googletest wine
          wine64
          # A virtual screen for the start-up benchmark and the desktop journeys, and the X
          # library whose DAMAGE events tell the benchmark when a window is first drawn; for the
          # journeys a window manager, an XEmbed tray, a StatusNotifierWatcher of the tests' own
          # (Python D-Bus and GLib) on a private session bus, and xdotool for keys and clicks.
          xvfb libxcb-damage0-dev openbox trayer dbus python3-dbus python3-gi gir1.2-glib-2.0
          x11-utils xdotool)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}"
