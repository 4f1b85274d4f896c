#!/usr/bin/env bash
# build.sh DIR [cmake options...]: configures and builds the project into DIR. It configures
# every time, so options given for an existing build folder take effect.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
generator=()
[[ -f "$dir/CMakeCache.txt" ]] || generator=(-G Ninja)
cmake -S "$root" -B "$dir" "${generator[@]}" "$@"
cmake --build "$dir"
