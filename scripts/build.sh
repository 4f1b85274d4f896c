#!/usr/bin/env bash
# build.sh DIR [cmake options...] [-- TARGET...]: configures the project into DIR and builds it,
# whole or only the targets named after "--" (and what they need). It configures every time, so
# options given for an existing build folder take effect.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
options=()
targets=()
while (($# > 0)); do
    if [[ $1 == -- ]]; then
        shift
        targets=(--target "$@")
        break
    fi
    options+=("$1")
    shift
done
generator=()
[[ -f "$dir/CMakeCache.txt" ]] || generator=(-G Ninja)
cmake -S "$root" -B "$dir" "${generator[@]}" "${options[@]}"
cmake --build "$dir" "${targets[@]}"
