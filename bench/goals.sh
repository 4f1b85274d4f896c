#!/usr/bin/env bash
# goals.sh BUILD [REPETITIONS]: the five performance goals, measured one after the other in one
# run, each side by side with its yardstick (the two in turns, the ratio of their medians), and
# printed beside the goal:
#   1. backup (fresh, over a backup) and restore of 10, 100, 1,000 and 3,000 character files
#      against `cp -r` + `sync` (tavrin_backup_bench): at most 1.5 at 1,000 files, the same
#      ratio at every size, and a backup of 3,000 files no dearer per file than one of 10;
#   2. the main window first drawn against a bare Qt window, and its peak memory
#      (bench/start_up_bench.sh): at most 1.3 and 1.2; beside them the same against the bare
#      window that first shows the start-up warning box, as every start must;
#   3. `tavrin-cli tlk append` on a 128 MiB Dialog.tlk against a flushed copy of it
#      (bench/tlk_append_bench.sh): at most 1.15;
#   4. `tavrin-cli show` without --game (the Wine registry read) against with it
#      (bench/registry_bench.sh): at most 1.3;
#   5. `tavrin-cli show` of 1,000 files in one run against cat once per file
#      (bench/show_files_bench.sh): at most 0.2.
# REPETITIONS (default 5) sets the backup's repetitions; the scripts take their own defaults
# (TAVRIN_GOALS_PAIRS=N gives them N pairs). Every yardstick's full figures are printed as they
# come; the table of ratios follows at the end.
set -euo pipefail
build=$(cd "$1" && pwd)
repetitions=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
pairs=${TAVRIN_GOALS_PAIRS:-}
bench=$build/bin/tavrin_backup_bench
[[ -x $bench ]] || { echo "no $bench: build the project with its benchmarks first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rows=()
row() { rows+=("$(printf '%-64s %9s   goal %s' "$1" "$2" "$3")"); }
beside() { rows+=("$(printf '%-64s %9s   %s' "$1" "$2" "$3")"); } # a figure with no goal
# A ratio from the line of a script's output that ends in one.
ratio_in() {
    grep -m1 "$1" "$2" | grep -oE 'ratio[^0-9]*[0-9]+\.[0-9]+' | head -n 1 | grep -oE '[0-9.]+$' ||
        echo "?"
}
verdict() { awk -v r="$1" -v g="$2" 'BEGIN { print (r + 0 > 0 && r + 0 <= g + 0) ? "met" : "NOT met" }'; }

echo "== 1. backup and restore against cp -r + sync ($repetitions repetitions in turns)"
"$bench" --benchmark_min_time=0.3 --benchmark_repetitions="$repetitions" \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null | grep '_median"' >"$work/backup.csv"
median_of() { # case, files: median ms
    awk -F, -v name="\"BM_$1/$2/manual_time_median\"" '$1 == name { print $3 }' "$work/backup.csv"
}
for what in Backup BackupOverBackup Restore; do
    ratios=()
    for files in 10 100 1000 3000; do
        tavrin=$(median_of "$what" "$files")
        cp=$(median_of CpAndSync "$files")
        ratio=$(awk -v t="$tavrin" -v c="$cp" 'BEGIN { printf "%.2f", t / c }')
        ratios+=("$ratio")
        printf '  %-17s %5d files: %8.1f ms, cp -r + sync %8.1f ms, ratio %s\n' "$what" "$files" \
            "$tavrin" "$cp" "$ratio"
    done
    row "$what / cp -r + sync, 1,000 files" "${ratios[2]}" "<= 1.5 ($(verdict "${ratios[2]}" 1.5))"
    spread=$(printf '%s\n' "${ratios[@]}" | sort -n | awk 'NR == 1 { lo = $1 } { hi = $1 }
        END { printf "%.2f-%.2f", lo, hi }')
    top=${spread#*-}
    row "$what / cp -r + sync at 10, 100, 1,000, 3,000 files" "$spread" \
        "each <= 1.5 ($(verdict "$top" 1.5))"
done
per_file() { awk -v t="$(median_of Backup "$1")" -v n="$1" 'BEGIN { printf "%.0f", t * 1000 / n }'; }
small=$(per_file 10) big=$(per_file 3000)
echo "  a backup per file: $small us at 10 files, $big us at 3,000"
row "Backup per file, 3,000 files / 10 files" \
    "$(awk -v b="$big" -v s="$small" 'BEGIN { printf "%.2f", b / s }')" \
    "<= 1 ($(verdict "$(awk -v b="$big" -v s="$small" 'BEGIN { print b / s }')" 1))"

echo "== 2. main window against a bare window (bench/start_up_bench.sh)"
"$here/start_up_bench.sh" "$build" ${pairs:+"$pairs"} | tee "$work/start"
drawn=$(ratio_in "main window first drawn" "$work/start")
peak=$(ratio_in "medians, peak memory" "$work/start")
row "main window first drawn / bare window" "$drawn" "<= 1.3 ($(verdict "$drawn" 1.3))"
row "peak memory / bare window" "$peak" "<= 1.2 ($(verdict "$peak" 1.2))"
# How near the goals any start can come that shows the start-up warning before its main window.
beside "  the warned window first drawn / bare window" \
    "$(ratio_in "the warned window first drawn" "$work/start")" "(the least with the warning)"
beside "  its peak memory / bare window" \
    "$(ratio_in "the warned window's peak memory" "$work/start")" "(the least with the warning)"
beside "  main window first drawn / the warned window" \
    "$(ratio_in "tavrin against the warned window, drawn" "$work/start")" ""
beside "  peak memory / the warned window" \
    "$(ratio_in "tavrin against the warned window, peak" "$work/start")" ""

echo "== 3. tlk append against a flushed copy (bench/tlk_append_bench.sh)"
"$here/tlk_append_bench.sh" "$build" ${pairs:+"$pairs"} | tee "$work/tlk"
tlk=$(ratio_in "tlk append" "$work/tlk")
row "tlk append / cp + sync of the 128 MiB table" "$tlk" "<= 1.15 ($(verdict "$tlk" 1.15))"

echo "== 4. show without --game against with it (bench/registry_bench.sh)"
"$here/registry_bench.sh" "$build" ${pairs:+"$pairs"} | tee "$work/registry"
registry=$(ratio_in "without --game" "$work/registry")
row "show without --game / with --game (1.7 MB system.reg)" "$registry" \
    "<= 1.3 ($(verdict "$registry" 1.3))"

echo "== 5. show of 1,000 files against cat once per file (bench/show_files_bench.sh)"
"$here/show_files_bench.sh" "$build" 1000 ${pairs:+"$pairs"} | tee "$work/show"
show=$(ratio_in "show in one run" "$work/show")
row "show of 1,000 files in one run / cat once per file" "$show" "<= 0.2 ($(verdict "$show" 0.2))"

echo
echo "== the goals, side by side (ratios of medians, measured in turns in this run)"
printf '%s\n' "${rows[@]}"
