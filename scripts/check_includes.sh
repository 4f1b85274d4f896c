#!/usr/bin/env bash
# check_includes.sh: fails when a source file includes a header of a layer above its own.
# Layers, from the top: app -> shell -> {editor, launcher, backup} -> {tables/ui, widgets}
# -> platform -> tables -> model; cli stands beside them on platform, tables and model. The
# pure layers (model, tables without tables/ui) include no Qt header either.
# The editor's tests build the form and the document without the shell: tests/editor includes
# no header of shell, app or tests/shell.
# Both include forms count: "shell/frm_main.h" and <shell/frm_main.h> alike, when the header
# is one of the repository's own. check_includes.sh [ROOT] checks the git repository ROOT
# (by default the one it stands in).
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

# The folders a layer may include from, itself first.
allowed_for() {
    local below_widgets="widgets platform tables model"
    case $1 in
        model) echo "model" ;;
        tables) echo "tables model" ;;
        platform) echo "platform tables model" ;;
        widgets) echo "$below_widgets" ;;
        tables/ui) echo "tables/ui $below_widgets" ;;
        editor | launcher | backup) echo "$1 tables/ui $below_widgets" ;;
        shell) echo "shell editor launcher backup tables/ui $below_widgets" ;;
        cli) echo "cli platform tables model" ;;
        app) echo "app shell editor launcher backup tables/ui $below_widgets" ;;
        tests/editor) echo "tests/editor tests tools editor tables/ui $below_widgets" ;;
        *) echo "*" ;; # other tests, benchmarks and tools may include any layer
    esac
}

# The layer of a file or of an included header, by its folder.
layer_of() {
    case $1 in
        tables/ui/*) echo "tables/ui" ;;
        tests/editor/*) echo "tests/editor" ;;
        tests/shell/*) echo "tests/shell" ;;
        */*) echo "${1%%/*}" ;;
        *) echo "" ;;
    esac
}

pure() {
    [[ $1 == model || $1 == tables ]]
}

failures=0
while IFS= read -r file; do
    layer=$(layer_of "$file")
    allowed=$(allowed_for "$layer")
    [[ $allowed == "*" ]] && continue
    while IFS=: read -r line text; do
        if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*(\"([^\"]+)\"|\<([^\>]+)\>) ]]; then
            header=${BASH_REMATCH[2]}${BASH_REMATCH[3]}
            if [[ -n ${BASH_REMATCH[3]} && ($header != */* || ! -d ${header%%/*}) ]]; then
                # A system or Qt header, not one of the repository's.
                if pure "$layer" && [[ $header == Q* ]]; then
                    echo "$file:$line: $layer is pure and may not include Qt: $text"
                    failures=$((failures + 1))
                fi
                continue
            fi
            [[ $header == */* ]] || continue # beside the file itself
            target=$(layer_of "$header")
            if [[ " $allowed " != *" $target "* ]]; then
                echo "$file:$line: $layer may not include $header (layer $target)"
                failures=$((failures + 1))
            fi
        fi
    done < <(grep -n '#[[:space:]]*include' "$file" || true)
done < <(git ls-files '*.cpp' '*.h')

if ((failures > 0)); then
    echo "check_includes: $failures include line(s) against the layer order"
    exit 1
fi
