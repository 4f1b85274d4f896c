#!/usr/bin/env bash
# Installs what is missing, checks the formatting and the include lines against the layer order,
# then builds and runs the whole suite twice: a normal build with warnings as errors, and a
# build with AddressSanitizer and UndefinedBehaviorSanitizer; then runs each fuzz target for
# 20 seconds, failing on any finding.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
jobs=$(nproc)

"$root/scripts/check_format.sh"
"$root/scripts/check_includes.sh"

"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_WERROR=ON
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

"$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DTAVRIN_WERROR=ON \
    -DTAVRIN_SANITIZE=ON -DTAVRIN_BENCHMARKS=OFF
ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"

"$root/scripts/fuzz.sh" 20
