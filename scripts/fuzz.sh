#!/usr/bin/env bash
# fuzz.sh SECONDS: builds the fuzz targets of fuzz/ with clang and libFuzzer, runs each for
# SECONDS (all at once) and fails on any finding. Seeds are only read; the inputs a run finds
# go to build-fuzz/corpus/<target>, a finding to build-fuzz/findings/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:?usage: fuzz.sh SECONDS}
build=$root/build-fuzz
corpus=${TAVRIN_CORPUS_DIR:-$root/../shared/corpus}

CXX=clang++-16 cmake -S "$root/fuzz" -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j 8

# The seeds of a target: folders, and single files after "files:".
seeds_of() {
    case $1 in
    reader | writer) echo "$corpus/cre $corpus/other" ;;
    tlk) echo "$corpus/tlk" ;;
    tv) echo "files:$root/data/bg2items.tv,$root/data/bg2spells.tv" ;;
    wine_registry | gam | key | biff | itm | spl | bam) echo "$root/fuzz/seeds/$1" ;;
    esac
}

targets=(reader writer tlk tv wine_registry gam key biff itm spl bam)
mkdir -p "$build/findings"
pids=()
for target in "${targets[@]}"; do
    work=$build/corpus/$target
    mkdir -p "$work"
    arguments=()
    for seed in $(seeds_of "$target"); do
        if [[ $seed == files:* ]]; then
            arguments+=("-seed_inputs=${seed#files:}")
        elif [[ -d $seed ]]; then
            arguments+=("$seed")
        fi
    done
    # The first folder is the one libFuzzer writes to: never a seed folder.
    "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
        "$work" "${arguments[@]}" >"$build/$target.log" 2>&1 &
    pids+=($!)
done

failed=0
total=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    if ! wait "${pids[$i]}"; then
        echo "fuzz_$target: FINDING, see $build/$target.log and $build/findings/"
        grep -E "ERROR|broken|SUMMARY" "$build/$target.log" | head -5 || true
        failed=1
        continue
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$target.log")
    total=$((total + runs))
    echo "fuzz_$target: $runs runs in $seconds s, no finding"
done
[[ $failed -eq 0 ]] || exit 1
echo "fuzzed ${#targets[@]} targets for $seconds s each: $total runs, no finding"
