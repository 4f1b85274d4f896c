#!/usr/bin/env bash
# cli_under_wine.sh WINE_RUN PREFIX SHOW_FIXTURE CLI_EXE LINUX_CLI WORK
# tavrin-cli.exe shows a file exactly as the Linux tavrin-cli does, line ends included, in a
# folder named with spaces and letters beyond ASCII; and it finds the game's Dialog.tlk through
# the App Paths key that `wine reg add` writes, as the game's installer would.
set -euo pipefail
wine_run=$1 prefix=$2 show_fixture=$3 cli_exe=$4 linux_cli=$5 work=$6
key='HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\BG2Main.exe'

fail() {
    echo "FAILED: $*" >&2
    exit 1
}
[[ -x "$linux_cli" ]] ||
    fail "no Linux tavrin-cli at $linux_cli to compare with (./scripts/build.sh build builds it)"
wine() { "$wine_run" "$prefix" "$@"; }

rm -rf "$work"
folder="$work/Black Isle/Spiele Über Балдур II"
mkdir -p "$folder"
windows_folder=$(wine winepath -w "$folder")
wine "$show_fixture" "$windows_folder" || fail "show_fixture could not write the files"

# Both builds show the same file; stdout and stderr are compared byte for byte.
same_as_linux() {
    local what=$1 expected_err=$2
    shift 2
    local status=0
    wine "$cli_exe" "$@" >"$work/windows.out" 2>"$work/windows.err" || status=$?
    [[ $status -eq 0 ]] || fail "$what: tavrin-cli.exe ended with $status: $(cat "$work/windows.err")"
    cmp "$work/linux.out" "$work/windows.out" ||
        fail "$what: tavrin-cli.exe printed otherwise than tavrin-cli"
    [[ "$(cat "$work/windows.err")" == "$expected_err" ]] ||
        fail "$what: standard error was '$(cat "$work/windows.err")', not '$expected_err'"
}

for file in imoen.cre ajantis.chr; do
    "$linux_cli" show "$folder/$file" --game "$folder/game" >"$work/linux.out"
    same_as_linux "show $file" "" show "$windows_folder\\$file" --game "$windows_folder\\game"
done
"$linux_cli" tlk get "$folder/game/DIALOG.TLK" 0 1 2 3 4 9 >"$work/linux.out"
same_as_linux "tlk get" "" tlk get "$windows_folder\\game\\DIALOG.TLK" 0 1 2 3 4 9

# Without --game the game folder comes from the registry; its name ends in a backslash.
"$linux_cli" show "$folder/imoen.cre" --game "$folder/game" >"$work/linux.out"
wine reg delete "$key" /f >/dev/null 2>&1 || true
trap 'wine reg delete "$key" /f >/dev/null 2>&1 || true' EXIT
wine reg add "$key" /v Path /t REG_SZ /d "$windows_folder\\game\\" /f >/dev/null ||
    fail "wine reg add could not write the App Paths key"
same_as_linux "show through the registry" "" show "$windows_folder\\imoen.cre"

# Without the key: the lookup's message, and the name it could not read.
wine reg delete "$key" /f >/dev/null
status=0
wine "$cli_exe" show "$windows_folder\\imoen.cre" >"$work/windows.out" 2>"$work/windows.err" ||
    status=$?
[[ $status -eq 0 ]] || fail "show without the key ended with $status"
grep -q '^Baldurs Gate Path Not Found in Registry!$' "$work/windows.err" ||
    fail "show without the key told: $(cat "$work/windows.err")"
grep -q '^  "Name": "",$' "$work/windows.out" || fail "show without the key found a name"
echo "tavrin-cli.exe under Wine shows what tavrin-cli shows"
