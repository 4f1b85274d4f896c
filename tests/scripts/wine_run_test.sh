#!/usr/bin/env bash
# wine_run_test.sh WINE_RUN: wine-run.sh starts a program again only when Wine did not start
# it, says so each time, and passes a program's output and status through unchanged. A stand-in
# `wine` plays the cases: it fails silently (or with the runner's line) a given number of times,
# then runs.
set -euo pipefail
wine_run=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/prefix"
touch "$work/prefix/system.reg"
cat >"$work/bin/wine" <<'WINE'
#!/usr/bin/env bash
# FAKE_SILENT starts end at once without a word, FAKE_SAYS starts with the runner's line; then
# the program prints FAKE_OUTPUT and ends with FAKE_STATUS.
count=$(($(cat "$FAKE_STARTS" 2>/dev/null || echo 0) + 1))
echo "$count" >"$FAKE_STARTS"
if ((count <= FAKE_SILENT)); then exit 1; fi
if ((count <= FAKE_SILENT + FAKE_SAYS)); then
    echo "[ RUN      ] Cli.Test"
    echo "Wine did not start tavrin-cli.exe: busy" >&2
    exit 1
fi
printf "$FAKE_OUTPUT"
echo "to stderr" >&2
exit "$FAKE_STATUS"
WINE
chmod +x "$work/bin/wine"

failures=0
# case: silent failures, runner's lines, output, status; the starts, status and output expected.
check() {
    local name=$1 silent=$2 says=$3 output=$4 status=$5 starts=$6 expected_status=$7
    local expected_output=$8
    rm -f "$work/starts" "$work/prefix.retries"
    local got=0
    PATH="$work/bin:$PATH" FAKE_STARTS="$work/starts" FAKE_SILENT=$silent FAKE_SAYS=$says \
        FAKE_OUTPUT=$output FAKE_STATUS=$status \
        "$wine_run" "$work/prefix" program.exe --flag >"$work/out" 2>"$work/err" || got=$?
    local retries=$(($(cat "$work/starts") - 1))
    local told
    told=$(grep -c '^wine-run.sh: Wine did not start program.exe' "$work/err" || true)
    local counted=0
    [[ -f "$work/prefix.retries" ]] && counted=$(wc -l <"$work/prefix.retries")
    local problem=""
    [[ $(cat "$work/starts") -eq $starts ]] || problem+=" started $(cat "$work/starts") times, not $starts;"
    [[ $got -eq $expected_status ]] || problem+=" ended with $got, not $expected_status;"
    [[ $told -eq $retries && $counted -eq $retries ]] ||
        problem+=" told $told and counted $counted retries of $retries;"
    printf "$expected_output" | cmp -s - "$work/out" || problem+=" standard output changed;"
    if [[ -n $problem ]]; then
        echo "FAILED $name:$problem" >&2
        failures=$((failures + 1))
    fi
}
check "a program that runs" 0 0 'a\r\nb' 0 1 0 'a\r\nb'
check "a program that fails is not run again" 0 0 'boom\n' 3 1 3 'boom\n'
check "a program that fails with no output but its errors" 0 0 '' 4 1 4 ''
check "two silent failed starts" 2 0 'ran\n' 0 3 0 'ran\n'
check "a start the runner could not make" 0 1 'ran\n' 0 2 0 '[ RUN      ] Cli.Test\nran\n'
check "three failed starts fail" 3 0 'ran\n' 0 3 1 ''
((failures == 0)) || exit 1
echo "wine-run.sh starts again only what Wine did not start"
