#!/usr/bin/env bash
# show_files_bench.sh BUILD [FILES] [PAIRS]: shows FILES character and creature files (default
# 1000, copies of the demo game's) in one tavrin-cli run, and, in turns with it, runs cat once
# per file over the same files, PAIRS times each (default 10). Prints the median wall time of
# each in milliseconds and the ratio of the medians (the goal: at most 0.2).
set -euo pipefail
build=$(cd "$1" && pwd)
count=${2:-1000}
pairs=${3:-10}
cli=$build/bin/tavrin-cli
demo=$build/tools/tavrin-demo-game
for file in "$cli" "$demo"; do
    [[ -x $file ]] || { echo "no $file: build the project first" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$demo" "$work/prefix" >/dev/null
game=$(dirname "$(find "$work/prefix" -iname dialog.tlk | head -n 1)")
mapfile -t originals < <(find "$game/Characters" -iname '*.chr' -o -iname '*.cre' | sort)
mkdir "$work/files"
files=()
for ((i = 0; i < count; ++i)); do
    original=${originals[i % ${#originals[@]}]}
    copy="$work/files/$i.${original##*.}"
    cp "$original" "$copy"
    files+=("$copy")
done

now() { echo "${EPOCHREALTIME/./}"; }
one_run() {
    local from
    from=$(now)
    "$cli" show --game "$game" "${files[@]}" >/dev/null || { echo "show failed" >&2; exit 1; }
    echo $(($(now) - from))
}
cat_each() {
    local from file
    from=$(now)
    for file in "${files[@]}"; do
        cat "$file" >/dev/null
    done
    echo $(($(now) - from))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

show_times=() cat_times=()
for ((pair = 0; pair < pairs; ++pair)); do
    show_times+=("$(one_run)")
    cat_times+=("$(cat_each)")
done
show_median=$(printf '%s\n' "${show_times[@]}" | median)
cat_median=$(printf '%s\n' "${cat_times[@]}" | median)
awk -v s="$show_median" -v c="$cat_median" -v n="$count" -v p="$pairs" 'BEGIN {
    printf "%d files, %d pairs: show in one run %.1f ms, cat once per file %.1f ms, ratio %.3f\n",
        n, p, s / 1000, c / 1000, s / c }'
