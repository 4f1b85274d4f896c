#!/usr/bin/env bash
# start_up_bench.sh BUILD [RUNS] [PLATFORM]: starts the bare one-window program and tavrin in
# turns, RUNS times each (default 20), and prints the time from start to the first shown main
# window of each: min, median, max, and the ratio of the medians. PLATFORM is xvfb (default,
# a private X server) or offscreen. The start probe answers every start-up message box at once.
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-20}
platform=${3:-xvfb}
bare=$build/bin/tavrin_bare_window
program=$build/bin/tavrin
probe=$build/tests/packaging/plugins
for file in "$bare" "$program" "$probe/generic/libtavrinstartprobe.so"; do
    [[ -e $file ]] || { echo "no $file: build the project first" >&2; exit 1; }
done

work=$(mktemp -d)
cleanup() {
    [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT

case $platform in
xvfb)
    # The server picks a free display and writes its number once it is ready.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" 2> /dev/null &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [[ -s $work/display ]] && break
        sleep 0.05
    done
    [[ -s $work/display ]] || { echo "Xvfb did not start" >&2; exit 1; }
    display=:$(head -n 1 "$work/display")
    export DISPLAY=$display QT_QPA_PLATFORM=xcb
    ;;
offscreen) export QT_QPA_PLATFORM=offscreen ;;
*) echo "unknown platform $platform" >&2; exit 1 ;;
esac
# A first-time user with no game installed and no sound server: the same start-up messages
# every run, and the sound path as on a machine without audio.
export HOME=$work XDG_CONFIG_HOME=$work/config WINEPREFIX=$work/prefix
export PULSE_SERVER=unix:/nonexistent/tavrin-bench
export QT_PLUGIN_PATH=$probe QT_QPA_GENERIC_PLUGINS=tavrinstartprobe

# Milliseconds from the start of $1 to the probe's "first window" and "window shown" lines.
time_to_window() {
    local started line first=""
    started=${EPOCHREALTIME/./}
    while IFS= read -r line; do
        if [[ $line == "first window"* ]]; then
            first=$(( (${EPOCHREALTIME/./} - started) / 1000 ))
        elif [[ $line == "window shown"* ]]; then
            echo "${first:-?} $(( (${EPOCHREALTIME/./} - started) / 1000 ))"
            cat > /dev/null
            return
        fi
    done < <(cd "$work" && timeout 60 "$1" 2> /dev/null)
    echo "$1 showed no window" >&2
    exit 1
}

summary() { # name, then the times
    local name=$1
    shift
    local -a sorted
    mapfile -t sorted < <(printf '%s\n' "$@" | sort -n)
    local n=${#sorted[@]}
    local median=$(( n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2 ))
    printf '%-8s runs %d  min %d ms  median %d ms  max %d ms\n' \
        "$name" "$n" "${sorted[0]}" "$median" "${sorted[n - 1]}"
    echo "$median" > "$work/median-$name"
}

time_to_window "$bare" > /dev/null # warm the file cache for both
time_to_window "$program" > /dev/null
bare_first=() bare_main=() program_first=() program_main=()
for _ in $(seq "$runs"); do
    read -r first main < <(time_to_window "$bare")
    bare_first+=("$first") bare_main+=("$main")
    read -r first main < <(time_to_window "$program")
    program_first+=("$first") program_main+=("$main")
done
ratio() {
    awk -v p="$(cat "$work/median-$1")" -v b="$(cat "$work/median-$2")" \
        'BEGIN { printf "ratio of the medians: %.2f\n", p / b }'
}
# The bare program's one window is its first and its main window.
echo "time from start to the first shown window (tavrin: the start-up window), $platform:"
summary bare "${bare_first[@]}"
summary tavrin "${program_first[@]}"
ratio tavrin bare
echo "time from start to the main window, its start-up messages answered at once, $platform:"
summary bare-main "${bare_main[@]}"
summary tavrin-main "${program_main[@]}"
ratio tavrin-main bare-main
