#!/usr/bin/env bash
# start_up_bench.sh BUILD [RUNS] [GAME]: starts three programs in turns, RUNS times each
# (default 20), on a private X server: the bare one-window program; the same program showing the
# start-up warning box before its window ("warned": the least any start of tavrin can do, since
# the warning comes before the main window on every start); and tavrin. It prints for each the
# time from its start to the X server's map of its first window and of its main window, and to
# the server's first drawing into the main window (a DAMAGE event): min, median, max, the ratio
# of the medians against the bare and the warned window, and the median peak memory (VmHWM) when
# the main window has been drawn. The times are the server's, seen by bench/x_window_events.cpp;
# the start probe only answers the message boxes and names the main window by its size. GAME is
# none (a first-time user, default) or demo (the demo game's Wine prefix). TAVRIN_PROGRAM=PATH
# times another build's tavrin (an earlier one, before a change) against the same yardsticks;
# TAVRIN_BEFORE=PATH times a second tavrin too, in turn with the others in the same run, and
# prints it beside the first.
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-20}
game=${3:-none}
bare=$build/bin/tavrin_bare_window
program=${TAVRIN_PROGRAM:-$build/bin/tavrin}
watcher=$build/bin/tavrin_x_window_events
probe=$build/tests/packaging/plugins
before=${TAVRIN_BEFORE:-}
for file in "$bare" "$program" ${before:+"$before"} "$watcher" \
    "$probe/generic/libtavrinstartprobe.so"; do
    [[ -e $file ]] || { echo "no $file: build the project first" >&2; exit 1; }
done

work=$(mktemp -d)
cleanup() {
    [[ -n ${watcher_pid:-} ]] && kill "$watcher_pid" 2>/dev/null
    [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A display of its own: the server picks a free number, and only clients holding this run's
# cookie may connect to it, so no other program's windows come into the count.
export XAUTHORITY=$work/xauthority
touch "$XAUTHORITY"
xauth -q add :0 . "$(mcookie)" # the entry's display is set once the server names it
Xvfb -displayfd 3 -auth "$XAUTHORITY" -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
    2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.05
done
[[ -s $work/display ]] || { echo "Xvfb did not start" >&2; exit 1; }
display=:$(head -n 1 "$work/display")
xauth -q add "$display" . "$(xauth list :0 | awk '{ print $3 }')"
export DISPLAY=$display QT_QPA_PLATFORM=xcb
"$watcher" >>"$work/events" &
watcher_pid=$!
for _ in $(seq 100); do
    grep -q '^ready' "$work/events" 2>/dev/null && break
    sleep 0.05
done
grep -q '^ready' "$work/events" || { echo "the X event watcher did not start" >&2; exit 1; }

# No sound server; the settings and the Wine prefix of a first-time user, or the demo game's.
export HOME=$work XDG_CONFIG_HOME=$work/config WINEPREFIX=$work/prefix
if [[ $game == demo ]]; then
    "$build/tools/tavrin-demo-game" "$WINEPREFIX" >/dev/null
elif [[ $game != none ]]; then
    echo "unknown game $game" >&2
    exit 1
fi
export PULSE_SERVER=unix:/nonexistent/tavrin-bench
export QT_PLUGIN_PATH=$probe QT_QPA_GENERIC_PLUGINS=tavrinstartprobe

# One start: "FIRST_MAP MAIN_MAP MAIN_PAINT PEAK_KIB", in ms from the start and KiB.
one_start() {
    local started shown size peak lines
    : >"$work/events"
    started=${EPOCHREALTIME/./}
    shown=$(cd "$work" && timeout 60 "$@" 2>/dev/null | grep '^window shown' || true)
    [[ -n $shown ]] || { echo "$* showed no main window" >&2; exit 1; }
    read -r _ _ size _ peak <<<"$shown"
    # The server's events reach the watcher a little later, on a busy machine later still.
    for _ in $(seq 500); do
        grep -q "^paint .* $size " "$work/events" && break
        sleep 0.02
    done
    sleep 0.05
    awk -v from="$started" -v size="$size" -v peak="$peak" '
        $1 == "map" && first == "" { first = $2 }
        $1 == "map" && $4 == size && map == "" { map = $2 }
        $1 == "paint" && $4 == size && paint == "" { paint = $2 }
        END {
            if (map == "" || paint == "") {
                print "the X server reported no map or paint of the main window" > "/dev/stderr"
                exit 1
            }
            printf "%d %d %d %d\n", (first - from) / 1000, (map - from) / 1000,
                (paint - from) / 1000, peak
        }' "$work/events"
}

summary() { # name, then the values
    local name=$1
    shift
    local -a sorted
    mapfile -t sorted < <(printf '%s\n' "$@" | sort -n)
    local n=${#sorted[@]}
    local median=$((n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2))
    printf '  %-22s min %6d  median %6d  max %6d\n' "$name" "${sorted[0]}" "$median" \
        "${sorted[n - 1]}"
    echo "$median" >"$work/median-$name"
}
ratio() {
    awk -v p="$(cat "$work/median-$1")" -v b="$(cat "$work/median-$2")" -v label="$3" \
        'BEGIN { printf "  ratio of the medians, %s: %.2f\n", label, p / b }'
}

one_start "$bare" >/dev/null # warm the file cache for all
one_start "$bare" --warning >/dev/null
one_start "$program" >/dev/null
[[ -n $before ]] && one_start "$before" >/dev/null
declare -a bf bm bp bk wp wk tf tm tp tk ef em ep ek
# A start that was not seen whole ends the run: a gap would skew the medians.
measure() { line=$(one_start "$@") || exit 1; }
for _ in $(seq "$runs"); do
    measure "$bare"
    read -r f m p k <<<"$line"
    bf+=("$f") bm+=("$m") bp+=("$p") bk+=("$k")
    measure "$bare" --warning
    read -r _ _ p k <<<"$line"
    wp+=("$p") wk+=("$k")
    measure "$program"
    read -r f m p k <<<"$line"
    tf+=("$f") tm+=("$m") tp+=("$p") tk+=("$k")
    if [[ -n $before ]]; then
        measure "$before"
        read -r f m p k <<<"$line"
        ef+=("$f") em+=("$m") ep+=("$p") ek+=("$k")
    fi
done
echo "$runs starts each, game $game, ms from the start by the X server's events:"
summary "bare first map" "${bf[@]}"
summary "tavrin first map" "${tf[@]}"
ratio "tavrin first map" "bare first map" "first window mapped"
summary "bare main map" "${bm[@]}"
summary "tavrin main map" "${tm[@]}"
ratio "tavrin main map" "bare main map" "main window mapped"
summary "bare main paint" "${bp[@]}"
summary "tavrin main paint" "${tp[@]}"
ratio "tavrin main paint" "bare main paint" "main window first drawn"
summary "warned main paint" "${wp[@]}"
ratio "warned main paint" "bare main paint" "the warned window first drawn"
ratio "tavrin main paint" "warned main paint" "tavrin against the warned window, drawn"
if [[ -n $before ]]; then
    summary "before main paint" "${ep[@]}"
    ratio "before main paint" "bare main paint" "before, main window first drawn"
fi
echo "peak memory when the main window has been drawn, KiB:"
summary "bare peak" "${bk[@]}"
summary "tavrin peak" "${tk[@]}"
ratio "tavrin peak" "bare peak" "peak memory"
summary "warned peak" "${wk[@]}"
ratio "warned peak" "bare peak" "the warned window's peak memory"
ratio "tavrin peak" "warned peak" "tavrin against the warned window, peak memory"
if [[ -n $before ]]; then
    summary "before peak" "${ek[@]}"
    ratio "before peak" "bare peak" "before, peak memory"
fi
