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

# Wine under a heavy parallel load now and then fails to start a program at all: it ends at
# once having printed nothing, or the program's own start of another program fails and it says
# "Wine did not start ..." last. Only such a start is tried again, three starts in all; each
# retry is told on standard error and counted in PREFIX.retries. A program that started and
# then failed is never run again.
out=$(mktemp) err=$(mktemp) ended=$(mktemp)
trap 'rm -f "$out" "$err" "$ended"' EXIT
did_not_start() {
    (($1 != 0)) || return 1
    [[ ! -s $out && ! -s $err ]] && return 0
    [[ $(tail -n 1 "$err") == "Wine did not start "* ]]
}
starts=3
for ((start = 1; ; ++start)); do
    # Both streams pass through as they come, each copied to a file to look at afterwards.
    { { s=0 && wine "$@" 2>&1 1>&3 3>&- || s=$? && echo "$s" >"$ended"; } | tee "$err" >&2; } 3>&1 | tee "$out"
    status=$(cat "$ended")
    if ((start == starts)) || ! did_not_start "$status"; then
        exit "$status"
    fi
    echo "wine-run.sh: Wine did not start $1 (start $start of $starts, status $status): starting it again" >&2
    echo "$(date -u +%FT%TZ) $* (start $start, status $status)" >>"$prefix.retries"
done
