#!/usr/bin/env bash
# Installs what is missing, checks the formatting and the include lines against the layer order,
# then builds and runs the whole suite twice: a normal build with warnings as errors, followed
# by the desktop journeys through the real window, and a build with AddressSanitizer and
# UndefinedBehaviorSanitizer. Then the Windows build (the file
# core, tavrin-cli and their tests) runs its tests under Wine, and each fuzz target runs for
# 20 seconds, failing on any finding.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
jobs=$(nproc)

"$root/scripts/check_format.sh"
"$root/scripts/check_includes.sh"

"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_WERROR=ON
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

# The desktop journeys: the real window on a virtual screen with openbox and each kind of
# notification area, driven by real keys and clicks (tests/desktop/run.sh).
"$root/tests/desktop/run.sh" "$root/build"

"$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DTAVRIN_WERROR=ON \
    -DTAVRIN_SANITIZE=ON -DTAVRIN_BENCHMARKS=OFF
ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"

windows_started=$SECONDS
"$root/scripts/build.sh" "$root/build-windows" --toolchain "$root/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_WERROR=ON -DTAVRIN_LINUX_CLI="$root/build/bin/tavrin-cli"
if ! "$root/scripts/wine-run.sh" "$root/build-windows/wine-prefix" \
    "$root/build-windows/bin/tavrin-cli.exe" --version >/dev/null; then
    echo "Wine cannot start on this machine: the Windows tests did not run." >&2
    exit 1
fi
# Wine under a heavy parallel load now and then fails to start a program at all (the test ends
# at once with no output, or the CLI runner's CreateProcessW fails): such a test runs again, up
# to three times; a real failure fails each time.
ctest --test-dir "$root/build-windows" --output-on-failure -j "$jobs" --repeat until-pass:3
echo "The Windows build and its tests under Wine took $((SECONDS - windows_started)) s."

"$root/scripts/fuzz.sh" 20
