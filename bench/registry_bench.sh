#!/usr/bin/env bash
# registry_bench.sh BUILD [PAIRS]: `tavrin-cli show FILE` without --game (the game found through
# the Wine prefix's system.reg) and, in turns with it, `show FILE --game DIR`, PAIRS times each
# (default 20). The prefix is the demo game's with a system.reg of a fresh 64-bit prefix's size
# and shape (1.7 MB, about 8,900 keys, "#arch=win64"), its game key under Wow6432Node near the
# end, as a 32-bit installer leaves it. TAVRIN_SYSTEM_REG=FILE takes a real prefix's system.reg
# instead (the game key is added at its end). Prints the median wall time of each in
# milliseconds and the ratio of the medians (the goal: at most 1.3).
set -euo pipefail
build=$(cd "$1" && pwd)
pairs=${2:-20}
cli=$build/bin/tavrin-cli
demo=$build/tools/tavrin-demo-game
for file in "$cli" "$demo"; do
    [[ -x $file ]] || { echo "no $file: build the project first" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$demo" "$work/prefix" >/dev/null
game=$(dirname "$(find "$work/prefix" -iname dialog.tlk | head -n 1)")
file=$(find "$game/Characters" -iname '*.cre' | sort | head -n 1)
# The demo's own key, moved under Wow6432Node.
key=$(sed -n '/^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\App Paths\\\\BG2Main.exe\]/,/^$/p' \
    "$work/prefix/system.reg" | sed 's/^\[Software\\\\Microsoft/[Software\\\\Wow6432Node\\\\Microsoft/')
[[ -n $key ]] || { echo "no game key in the demo's system.reg" >&2; exit 1; }
python3 - "$work/prefix/system.reg" "${TAVRIN_SYSTEM_REG:-}" "$key" <<'EOF'
import sys
out, real, key = sys.argv[1], sys.argv[2], sys.argv[3]
if real:
    text = open(real, encoding="utf-8", errors="surrogateescape").read().rstrip("\n") + "\n\n"
else:
    parts = ["WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n"]
    size, i = len(parts[0]), 0
    while size < 1_690_000:
        folder = ("Classes\\\\CLSID", "Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer",
                  "Wow6432Node\\\\Classes\\\\Interface")[i % 3]
        lines = [f"[Software\\\\{folder}\\\\{{{i:08X}-0000-0000-C000-000000000046}}] 1766400000",
                 f"#time=1db{i:013x}", f'@="Component {i}"']
        if i % 2:
            lines.append(f'"ThreadingModel"="Both"')
        if i % 5 == 0:
            lines.append(f'"Flags"=dword:{i:08x}')
        if i % 7 == 0:
            lines.append('"Data"=hex:' + ",".join(f"{(i * k) % 256:02x}" for k in range(24)))
        part = "\n".join(lines) + "\n\n"
        parts.append(part)
        size += len(part)
        i += 1
    text = "".join(parts)
open(out, "w", encoding="utf-8", errors="surrogateescape").write(text + key + "\n")
EOF

now() { echo "${EPOCHREALTIME/./}"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# The same lookup the window makes: the prefix from WINEPREFIX.
show() {
    local from
    from=$(now)
    HOME="$work" WINEPREFIX="$work/prefix" "$cli" show "$file" "$@" >/dev/null ||
        { echo "show failed" >&2; exit 1; }
    echo $(($(now) - from))
}
# Both must name the same game, or the comparison says nothing.
found=$(HOME="$work" WINEPREFIX="$work/prefix" "$cli" show "$file" | md5sum)
given=$(HOME="$work" WINEPREFIX="$work/prefix" "$cli" show "$file" --game "$game" | md5sum)
[[ $found == "$given" ]] || { echo "show without --game did not find the demo game" >&2; exit 1; }

without=() with=()
for ((pair = 0; pair < pairs; ++pair)); do
    without+=("$(show)")
    with+=("$(show --game "$game")")
done
without_median=$(printf '%s\n' "${without[@]}" | median)
with_median=$(printf '%s\n' "${with[@]}" | median)
size=$(stat -c %s "$work/prefix/system.reg")
awk -v a="$without_median" -v b="$with_median" -v s="$size" -v p="$pairs" 'BEGIN {
    printf "system.reg of %d bytes, %d pairs: show without --game %.2f ms, with --game %.2f ms, ratio %.3f\n",
        s, p, a / 1000, b / 1000, a / b }'
