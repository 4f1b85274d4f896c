# The desktop tests' common part, sourced by run.sh: a virtual screen with a window manager and a
# notification area of the kind asked for, the program started on a fresh demo game, and waits
# that end as soon as what they wait for is true (never a fixed sleep as the test's condition).
# Everything started here is ended by end_session.

: "${BUILD:?BUILD must name the build folder}"
WAIT_SECONDS=${WAIT_SECONDS:-20}
session_pids=()
python=/usr/bin/python3

fail() {
    echo "FAILED: $*" >&2
    shoot "failure"
    return 1
}

# wait_for DESCRIPTION COMMAND...: runs COMMAND until it succeeds, for WAIT_SECONDS at most.
wait_for() {
    local what=$1
    shift
    local deadline=$((SECONDS + WAIT_SECONDS))
    until "$@" > /dev/null 2>&1; do
        if ((SECONDS >= deadline)); then
            fail "waited ${WAIT_SECONDS} s for: $what"
            return 1
        fi
        sleep 0.05
    done
}

# start_session KIND: KIND is xembed (trayer), sni (a StatusNotifierWatcher on a private D-Bus
# session) or none.
start_session() {
    tray_kind=$1
    work=$(mktemp -d)
    exec {fd}> "$work/display"
    Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
    session_pids+=($!)
    exec {fd}>&-
    wait_for "the X server" test -s "$work/display"
    export DISPLAY=:$(head -1 "$work/display")
    wait_for "the X server to answer" xdotool getmouselocation
    # A private session bus: neither the tray nor the program sees the machine's own.
    eval "$(dbus-daemon --session --fork --print-address=1 --print-pid=1 |
        { read -r address; read -r pid; echo "export DBUS_SESSION_BUS_ADDRESS='$address'; bus_pid=$pid"; })"
    session_pids+=("$bus_pid")
    openbox --sm-disable > "$work/openbox.log" 2>&1 &
    session_pids+=($!)
    wait_for "the window manager" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window'
    case $tray_kind in
    xembed)
        trayer --edge top --align right --widthtype pixel --width 64 --height 32 \
            --SetDockType true --transparent false > "$work/trayer.log" 2>&1 &
        tray_pid=$!
        session_pids+=("$tray_pid")
        wait_for "the tray's selection" tray_selection_owned
        ;;
    sni)
        : > "$work/items"
        "$python" "$(dirname "${BASH_SOURCE[0]}")/sni_watcher.py" "$work/items" \
            > "$work/watcher.log" 2>&1 &
        tray_pid=$!
        session_pids+=("$tray_pid")
        wait_for "the StatusNotifierWatcher" dbus-send --session --print-reply \
            --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
            org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
            string:IsStatusNotifierHostRegistered
        ;;
    esac
    export HOME=$work/home XDG_CONFIG_HOME=$work/config WINEPREFIX=$work/prefix
    export PULSE_SERVER=unix:/nonexistent QT_QPA_PLATFORM=xcb
    mkdir -p "$HOME" "$XDG_CONFIG_HOME"
    "$BUILD/tools/tavrin-demo-game" "$WINEPREFIX" > /dev/null
    characters=$(find "$WINEPREFIX" -type d -name Characters | head -1)
    # Laid out as installed, so that the settings go to this session's own config folder and
    # not beside the build's program.
    mkdir -p "$work/app/bin" "$work/app/share"
    cp "$BUILD/bin/tavrin" "$work/app/bin/"
    cp "$BUILD"/bin/libtavrinsound* "$work/app/bin/" 2> /dev/null || true
    ln -s "$BUILD/bin" "$work/app/share/tavrin"
    program=$work/app/bin/tavrin
    cfg=$XDG_CONFIG_HOME/tavrin/quendar.cfg
}

# The XEmbed tray holds the selection _NET_SYSTEM_TRAY_S0 once it takes icons.
tray_selection_owned() {
    "$python" - << 'PY'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XInternAtom.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XGetSelectionOwner.restype = ctypes.c_ulong
display = x.XOpenDisplay(None)
sys.exit(0 if display and x.XGetSelectionOwner(display, x.XInternAtom(display, b"_NET_SYSTEM_TRAY_S0", 0)) else 1)
PY
}

end_session() {
    local pid
    [[ -z ${app_pid:-} ]] || kill "$app_pid" 2> /dev/null || true
    for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do
        kill "${session_pids[i]}" 2> /dev/null || true
    done
    wait 2> /dev/null || true
    session_pids=()
    app_pid=
    [[ -n ${KEEP_WORK:-} ]] || rm -rf "$work"
    return 0
}

# The program on the demo game; its main window's id in $main once it shows.
start_program() {
    "$program" > "$work/tavrin.log" 2>&1 &
    app_pid=$!
    answer_dialog '^WARNING$' key Return
    wait_for "the main window" find_main
}

find_main() {
    main=$(xdotool search --onlyvisible --name "^Tavrin - Baldur's Gate II$" | head -1)
    [[ -n $main ]]
}

# Whether a window of this title is on the screen (mapped).
shown() {
    xdotool search --onlyvisible --name "$1" > /dev/null 2>&1
}

gone() {
    ! shown "$1"
}

# answer_dialog TITLE XDOTOOL-COMMAND...: once a window of that title shows, it is activated
# and the command (keys or a click) is given to it.
answer_dialog() {
    local title=$1
    shift
    wait_for "a window \"$title\"" shown "$title"
    dialog=$(xdotool search --onlyvisible --name "$title" | tail -1)
    xdotool windowactivate --sync "$dialog" > /dev/null 2>&1 || true
    wait_for "\"$title\" to have the focus" sh -c "[ \"\$(xdotool getwindowfocus)\" = $dialog ]"
    xdotool "$@"
}

program_running() {
    kill -0 "$app_pid" 2> /dev/null
}

program_ended() {
    ! kill -0 "$app_pid" 2> /dev/null
}

# A place in the main window, given in its pixels at 96 DPI (419 wide), clicked.
click_main() {
    local width
    width=$(xdotool getwindowgeometry --shell "$main" | sed -n 's/^WIDTH=//p')
    xdotool mousemove --window "$main" $(($1 * width / 419)) $(($2 * width / 419)) click "${3:-1}"
}

shoot() {
    [[ -n ${SHOTS:-} && -n ${DISPLAY:-} ]] || return 0
    mkdir -p "$SHOTS"
    import -window root "$SHOTS/${journey:-desktop}-$1.png" 2> /dev/null || true
}
