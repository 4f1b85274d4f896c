#!/usr/bin/env bash
# Installs what is missing, checks the formatting and the include lines against the layer order,
# then builds and runs the whole suite twice: a normal build, followed by the desktop journeys
# through the real window, and a build with AddressSanitizer and UndefinedBehaviorSanitizer. A
# Release build for Linux is built too, since -O3 warns where -O2 does not; the Windows build
# (the file core, tavrin-cli and their tests) is a Release one and runs its tests under Wine;
# each fuzz target runs for 20 seconds, failing on any finding. Every build here treats
# warnings as errors. No test is run again: only a program that Wine did not start
# is started again, by scripts/wine-run.sh, and the count of such starts is told at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
jobs=$(nproc)
started=$SECONDS
timings=()
timed() {
    local what=$1 from=$SECONDS
    shift
    "$@"
    timings+=("$what: $((SECONDS - from)) s")
    echo "test.sh: $what took $((SECONDS - from)) s"
}

"$root/scripts/check_format.sh"
"$root/scripts/check_includes.sh"

timed "build" "$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_WERROR=ON
timed "tests" ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

# The desktop journeys: the real window on a virtual screen with openbox and each kind of
# notification area, driven by real keys and clicks (tests/desktop/run.sh).
timed "desktop journeys" "$root/tests/desktop/run.sh" "$root/build"

timed "sanitizer build" "$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug \
    -DTAVRIN_WERROR=ON -DTAVRIN_SANITIZE=ON -DTAVRIN_BENCHMARKS=OFF
timed "sanitizer tests" ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"

timed "Release build" "$root/scripts/build.sh" "$root/build-release" -DCMAKE_BUILD_TYPE=Release \
    -DTAVRIN_WERROR=ON

# The Windows build is a Release one, its tests run on what a Release build makes.
windows="$root/build-windows-release"
timed "Windows Release build" "$root/scripts/build.sh" "$windows" \
    --toolchain "$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release -DTAVRIN_WERROR=ON \
    -DTAVRIN_LINUX_CLI="$root/build/bin/tavrin-cli"
prefix="$windows/wine-prefix"
if ! "$root/scripts/wine-run.sh" "$prefix" "$windows/bin/tavrin-cli.exe" --version >/dev/null; then
    echo "Wine cannot start on this machine: the Windows tests did not run." >&2
    exit 1
fi
rm -f "$prefix.retries"
timed "Windows tests under Wine" ctest --test-dir "$windows" --output-on-failure -j "$jobs"
if [[ -f $prefix.retries ]]; then
    echo "Wine did not start a program $(wc -l <"$prefix.retries") time(s); each was started again:"
    cat "$prefix.retries"
fi

timed "fuzzing" "$root/scripts/fuzz.sh" 20

printf '%s\n' "${timings[@]}"
echo "./scripts/test.sh took $((SECONDS - started)) s."
