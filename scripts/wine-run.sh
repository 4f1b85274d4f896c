#!/usr/bin/env bash
# wine-run.sh PREFIX PROGRAM [ARGUMENTS...]: runs a Windows program under Wine in the prefix
# PREFIX, making the prefix on first use. Headless and quiet: no display is needed for console
# programs, and Wine's own diagnostics stay off.
set -euo pipefail
prefix=$(realpath -m "$1")
shift
export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

cannot_start() {
    echo "Wine cannot start on this machine: $1. The Windows tests cannot run." >&2
    exit 1
}
command -v wine >/dev/null || cannot_start "wine is not installed (scripts/setup.sh installs it)"
if [[ ! -f "$prefix/system.reg" ]]; then
    mkdir -p "$(dirname "$prefix")"
    # One test makes the prefix while the others wait for it.
    exec 9>"$prefix.lock"
    flock 9
    if [[ ! -f "$prefix/system.reg" ]]; then
        wineboot -i >"$prefix.log" 2>&1 || cannot_start "wineboot failed, see $prefix.log"
        wineserver -w
        [[ -f "$prefix/system.reg" ]] || cannot_start "wineboot made no prefix, see $prefix.log"
    fi
    exec 9>&-
fi
exec wine "$@"
