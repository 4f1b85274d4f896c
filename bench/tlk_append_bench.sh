#!/usr/bin/env bash
# tlk_append_bench.sh BUILD [PAIRS] [MIB]: appends one text to a Dialog.tlk of MIB MiB (default
# 128: 1.1 million entries, their texts behind them) with `tavrin-cli tlk append`, and, in turns
# with it, makes a flushed copy of the same table (`cp` to a new file, then `sync FILE`), PAIRS
# times each (default 10). Each run starts from a flushed disk with the table in the page cache,
# as after the game wrote it. Prints the median wall time of each in milliseconds and the ratio
# of the medians (the goal: at most 1.15). The append replaces the table, so the old one's
# blocks are given back as well; "cp over" times a flushed copy over the table (cp truncates it)
# for comparison.
set -euo pipefail
build=$(cd "$1" && pwd)
pairs=${2:-10}
mib=${3:-128}
cli=$build/bin/tavrin-cli
[[ -x $cli ]] || { echo "no $cli: build the project first" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/tavrin-tlk-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Entries of 26 bytes (flags 1, no sound, text offset and length), the texts behind them.
python3 - "$work/base.tlk" "$mib" <<'EOF'
import struct, sys
path, mib = sys.argv[1], int(sys.argv[2])
count = mib * 1024 * 1024 // 122
per = (mib * 1024 * 1024 - 18 - 26 * count) // count
with open(path, "wb") as out:
    out.write(b"TLK V1  \0\0" + struct.pack("<II", count, 18 + 26 * count))
    entry = struct.Struct("<H16xII")
    out.write(b"".join(entry.pack(1, i * per, per) for i in range(count)))
    text = (b"The quick brown fox jumps over the lazy dog. " * (per // 45 + 1))[:per]
    out.write(text * count)
EOF

now() { echo "${EPOCHREALTIME/./}"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

append_once() {
    local from
    cp "$work/base.tlk" "$work/Dialog.tlk"
    sync
    from=$(now)
    "$cli" tlk append "$work/Dialog.tlk" "Viconia" >/dev/null || { echo "append failed" >&2; exit 1; }
    echo $(($(now) - from))
}
copy_once() {
    local from
    rm -f "$work/copy.tlk"
    sync
    from=$(now)
    cp "$work/base.tlk" "$work/copy.tlk"
    sync "$work/copy.tlk"
    echo $(($(now) - from))
}
copy_over_once() {
    local from
    cp "$work/base.tlk" "$work/over.tlk"
    sync
    from=$(now)
    cp "$work/base.tlk" "$work/over.tlk"
    sync "$work/over.tlk"
    echo $(($(now) - from))
}

append_times=() copy_times=() over_times=()
for ((pair = 0; pair < pairs; ++pair)); do
    append_times+=("$(append_once)")
    copy_times+=("$(copy_once)")
    over_times+=("$(copy_over_once)")
done
append_median=$(printf '%s\n' "${append_times[@]}" | median)
copy_median=$(printf '%s\n' "${copy_times[@]}" | median)
over_median=$(printf '%s\n' "${over_times[@]}" | median)
size=$(stat -c %s "$work/base.tlk")
awk -v a="$append_median" -v c="$copy_median" -v o="$over_median" -v s="$size" -v p="$pairs" 'BEGIN {
    printf "table of %d bytes, %d pairs: tlk append %.1f ms, cp + sync %.1f ms, ratio %.3f (cp over the table + sync %.1f ms, ratio %.3f)\n",
        s, p, a / 1000, c / 1000, a / c, o / 1000, a / o }'
