#!/usr/bin/env bash
# run.sh BUILD [JOURNEY...]: the player's journeys through the real window, on a virtual X screen
# with openbox and a notification area (an XEmbed tray, trayer, or a StatusNotifierWatcher on a
# private D-Bus session), driven by xdotool with real keys and clicks, each on a fresh demo
# game; what they leave in the files and the windows' states are checked. Every wait ends as
# soon as its condition holds. SHOTS=FOLDER keeps a screenshot of each failure.
set -uo pipefail
BUILD=$(cd "${1:?usage: run.sh BUILD [JOURNEY...]}" && pwd)
shift
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/desktop/lib.sh
source "$here/lib.sh"
cli=$BUILD/bin/tavrin-cli
main_title="^Tavrin - Baldur's Gate II$"

# ---- What the journeys look at ----

main_shown() { shown "$main_title"; }
main_hidden() { ! shown "$main_title"; }
# Shown and not minimised (no _NET_WM_STATE_HIDDEN from the window manager).
main_normal() {
    main_shown && ! xprop -id "$main" _NET_WM_STATE 2> /dev/null | grep -q HIDDEN
}
field_of() { "$cli" show "$1" | sed -n "s/^  \"$2\": \\(.*\\),\$/\\1/p"; }
# The byte at a position of quendar.cfg (counted from 1, as its layout is), as a number.
cfg_byte() { od -An -tu1 -j "$(($1 - 1))" -N 1 "$cfg" | tr -d ' '; }
cfg_text() { dd if="$cfg" bs=1 skip="$(($1 - 1))" count="$2" 2> /dev/null; }
# A pop-up menu of the program is open: a window of its own that the window manager leaves
# alone, taller than the tray icon (which is one too, in the XEmbed tray).
menu_open() {
    local id
    for id in $(xdotool search --onlyvisible --classname tavrin 2> /dev/null); do
        xwininfo -id "$id" | grep -q 'Override Redirect State: yes' &&
            (($(xwininfo -id "$id" | sed -n 's/^ *Height: //p') > 100)) && return 0
    done
    return 1
}
main_focused() { [[ "$(xdotool getwindowfocus)" == "$main" ]]; }

question_has_focus() {
    [[ "$(xdotool getwindowfocus)" == "$(xdotool search --onlyvisible --name "$1" | tail -1)" ]]
}

# ---- What a player does ----

# The image buttons, in the window's pixels at 96 DPI.
press_open() { click_main 73 96; }
press_save() { click_main 161 96; }
press_exit() { click_main 376 31; }
press_backup() { click_main 249 135; }
press_restore() { click_main 336 135; }
press_minimise() { click_main 376 47; }
gold_box() { click_main 366 368; }

open_file() {
    press_open
    answer_dialog '^Open File$' type --delay 10 "$1"
    xdotool key Return
    wait_for "the open dialog to close" gone '^Open File$'
}

# The gold box set to a new value, as typed.
type_gold() {
    gold_box
    # Typed once the window manager has given the window the focus, as a player looks first.
    wait_for "the main window to have the focus" main_focused
    xdotool key ctrl+a type "$1"
    xdotool key Tab
}

save_as() {
    press_save
    answer_dialog '^Save File$' key ctrl+a
    xdotool type --delay 10 "$1"
    xdotool key Return
    answer_dialog '^FILE SAVE$' key Return
    wait_for "the save message to close" gone '^FILE SAVE$'
}

# The tray icon: the first a click in the XEmbed tray, the second its StatusNotifierItem
# activation as KDE Plasma or GNOME's AppIndicator send it.
tray_click() {
    if [[ $tray_kind == sni ]]; then
        local item
        item=$(head -1 "$work/items")
        dbus-send --session --print-reply=literal --dest="${item%%/*}" "/${item#*/}" \
            org.kde.StatusNotifierItem.Activate int32:0 int32:0 > /dev/null
    else
        local tray
        tray=$(xdotool search --onlyvisible --class trayer | head -1)
        eval "$(xdotool getwindowgeometry --shell "$tray")"
        xdotool mousemove $((X + WIDTH - 16)) $((Y + HEIGHT / 2)) click --repeat "${1:-1}" 1
    fi
}

tray_menu() {
    if [[ $tray_kind == sni ]]; then
        local item
        item=$(head -1 "$work/items")
        dbus-send --session --print-reply=literal --dest="${item%%/*}" "/${item#*/}" \
            org.kde.StatusNotifierItem.ContextMenu int32:600 int32:300 > /dev/null
    else
        local tray
        tray=$(xdotool search --onlyvisible --class trayer | head -1)
        eval "$(xdotool getwindowgeometry --shell "$tray")"
        xdotool mousemove $((X + WIDTH - 16)) $((Y + HEIGHT / 2)) click 3
    fi
    wait_for "the tray's menu" menu_open
}

# "Exit", the menu's last entry, chosen with the keys.
tray_exit() {
    tray_menu
    xdotool key Up Return
}

minimise() {
    press_minimise
    wait_for "the window to go into the tray" main_hidden
}

tray_registered() { [[ $tray_kind != sni || -s $work/items ]]; }

# ---- The journeys ----

# The first run on the demo game: the settings made, a file opened, edited, saved and opened
# again as saved.
journey_first_run() {
    start_session xembed
    [[ ! -e $cfg ]] || fail "a quendar.cfg before the first start" || return 1
    start_program
    wait_for "quendar.cfg with the start counted" sh -c "[ \$(stat -c %s '$cfg') -eq 5001 ]"
    [[ $(cfg_byte 5000) == 1 ]] || fail "start count $(cfg_byte 5000), not 1" || return 1

    open_file Kaelis.chr
    type_gold 4321
    save_as Kaelis
    [[ $(field_of "$characters/Kaelis.chr" Gold) == 4321 ]] || fail "Gold not saved" || return 1

    # Opened again, the window shows what was saved: saved under another name it is the same.
    open_file Kaelis.chr
    save_as Kaelis2
    [[ $(field_of "$characters/Kaelis2.chr" Gold) == 4321 ]] ||
        fail "the reopened file did not show the saved gold" || return 1
    # Nothing unsaved: the exit asks nothing and ends the program.
    press_exit
    wait_for "the program to end" program_ended
}

# Minimise and back by a click and a double click; a second start brings the window forward;
# when the tray goes away the window comes back by itself.
journey_tray_xembed() {
    start_session xembed
    start_program
    minimise
    tray_click 1
    wait_for "a click on the tray icon to bring the window back" main_normal
    minimise
    tray_click 2
    wait_for "a double click on the tray icon to bring the window back" main_normal

    minimise
    "$program" > "$work/second.log" 2>&1 &
    local second=$!
    wait_for "the second start to end" sh -c "! kill -0 $second"
    wait "$second" || fail "the second start ended with $?" || return 1
    wait_for "the second start to bring the window forward" main_normal
    program_running || fail "the first program ended" || return 1

    minimise
    kill "$tray_pid"
    wait_for "the window back once the tray has gone" main_normal
    press_exit
    wait_for "the program to end" program_ended
}

# The same on a StatusNotifierItem tray, which sends only its activation.
journey_tray_sni() {
    start_session sni
    start_program
    wait_for "the icon registered with the watcher" tray_registered
    minimise
    tray_click
    wait_for "the item's activation to bring the window back" main_normal
    tray_menu
    xdotool key Escape
    minimise
    kill "$tray_pid"
    wait_for "the window back once the watcher has gone" main_normal
    press_exit
    wait_for "the program to end" program_ended
}

# Exit from the tray while the window is in it: with nothing unsaved at once; with unsaved work
# the window comes back for the question, No keeps it and the work, Yes ends.
journey_exit_minimised() {
    start_session xembed
    start_program
    minimise
    tray_exit
    wait_for "the program to end from the tray" program_ended

    start_program
    open_file Kaelis.chr
    type_gold 999
    minimise
    tray_exit
    answer_dialog '^EXIT WITHOUT SAVING\?$' key Return # No, the default
    wait_for "the question to close" gone '^EXIT WITHOUT SAVING\?$'
    main_normal || fail "the window is not shown after No" || return 1
    program_running || fail "the program ended after No" || return 1
    minimise
    tray_exit
    answer_dialog '^EXIT WITHOUT SAVING\?$' key y
    wait_for "the program to end after Yes" program_ended
    [[ $(field_of "$characters/Kaelis.chr" Gold) == 1260 ]] || fail "the file was changed"
}

# Backup, backup over it, restore: "Yes to All" once by its key, once by the mouse, each
# answered after the progress window's delay has passed.
journey_backup_restore() {
    start_session xembed
    start_program
    local backup=$characters/../CharactersBACKUP
    press_backup
    answer_dialog '^BACKUP\?$' key y
    answer_dialog '^Confirm Folder Create$' key y
    answer_dialog '^CHARACTERS BACKED UP$' key Return
    cmp -s "$characters/Grask.cre" "$backup/Grask.cre" || fail "Grask.cre not backed up" || return 1

    press_backup
    answer_dialog '^BACKUP\?$' key y
    answer_dialog '^Confirm File Replace$' sleep 1 # the player reads the question
    shown '^Copying\.\.\.$' && fail "the progress window is over the question" && return 1
    question_has_focus '^Confirm File Replace$' || fail "the question lost the focus" || return 1
    xdotool key a # "Yes to &All"
    answer_dialog '^CHARACTERS BACKED UP$' key Return

    echo "not a creature" > "$characters/Grask.cre"
    press_restore
    answer_dialog '^RESTORE\?$' key y
    answer_dialog '^Confirm File Replace$' sleep 1
    shown '^Copying\.\.\.$' && fail "the progress window is over the question" && return 1
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    # "Yes to All", the second of four buttons, right of Yes.
    xdotool mousemove --window "$dialog" $((WIDTH - 224)) $((HEIGHT - 21)) click 1
    answer_dialog '^CHARACTERS RESTORED$' key Return
    wait_for "the message to close" gone '^CHARACTERS RESTORED$'
    cmp -s "$characters/Grask.cre" "$backup/Grask.cre" || fail "Grask.cre not restored" || return 1
    [[ $(find "$characters" -maxdepth 1 -type f | wc -l) == \
        $(find "$backup" -maxdepth 1 -type f | wc -l) ]] || fail "not every file restored" || return 1
    press_exit
    wait_for "the program to end" program_ended
}

# An Enhanced Edition game beside the demo game, as GOG lays it out.
make_ee_game() {
    local game="$HOME/GOG Games/Baldur's Gate II Enhanced Edition/game"
    mkdir -p "$game/lang/en_US" "$HOME/.local/share/Baldur's Gate II - Enhanced Edition/characters"
    printf 'KEY V1  ' > "$game/chitin.key"
    echo "engine_name = \"Baldur's Gate II - Enhanced Edition\"" > "$game/engine.lua"
    cp "$(find "$characters/.." -maxdepth 1 -iname dialog.tlk | head -1)" "$game/lang/en_US/dialog.tlk"
}

# The Game menu's second entry, through the drag band's menu with the keys.
choose_second_game() {
    click_main 200 10 3
    wait_for "the menu" menu_open
    xdotool key Down Down Down Down Right Down Return
}

# A game change with unsaved work: No keeps the work; Yes closes the file completely, so the
# exit asks nothing more and the file stays as it was.
journey_game_change() {
    start_session xembed
    make_ee_game
    start_program
    open_file Kaelis.chr
    type_gold 777
    choose_second_game
    answer_dialog '^CHANGE GAME WITHOUT SAVING\?$' key Return
    wait_for "the question to close" gone '^CHANGE GAME WITHOUT SAVING\?$'
    choose_second_game
    answer_dialog '^CHANGE GAME WITHOUT SAVING\?$' key y
    wait_for "the question to close" gone '^CHANGE GAME WITHOUT SAVING\?$'
    press_exit
    wait_for "the exit with nothing open to end at once" program_ended
    [[ $(field_of "$characters/Kaelis.chr" Gold) == 1260 ]] || fail "the file was changed"
}

# A launcher button set up with the keys alone once the dialog is open; Escape on the caption
# prompt cancels another; the button set up starts its program.
journey_launcher_keyboard() {
    start_session xembed
    printf '#!/bin/sh\ntouch "%s"\n' "$work/started" > "$HOME/mytool"
    chmod +x "$HOME/mytool"
    start_program
    click_main 110 262 3 # launch button 1
    answer_dialog '^Path to Application$' key Down Return
    answer_dialog '^Application Name$' key ctrl+a
    xdotool type --delay 10 'My Tool'
    xdotool key Return
    wait_for "the prompt to close" gone '^Application Name$'
    # Record 1 at position 200: the path's length and the path, at 300 the caption's.
    local path=$HOME/mytool
    [[ $(cfg_byte 200) == "${#path}" && $(cfg_text 201 ${#path}) == "$path" ]] ||
        fail "record 1 holds \"$(cfg_text 201 ${#path})\"" || return 1
    [[ $(cfg_byte 300) == 7 && $(cfg_text 301 7) == 'My Tool' ]] ||
        fail "caption \"$(cfg_text 301 7)\"" || return 1

    click_main 110 290 3 # launch button 2
    answer_dialog '^Path to Application$' key Down Return
    answer_dialog '^Application Name$' key Escape
    wait_for "the prompt to close" gone '^Application Name$'
    [[ $(cfg_byte 400) == 0 ]] || fail "a cancelled button was stored" || return 1

    click_main 110 262 1
    wait_for "the button's program to start" test -e "$work/started"
    press_exit
    wait_for "the program to end" program_ended
}

all=(first_run tray_xembed tray_sni exit_minimised backup_restore game_change launcher_keyboard)
journeys=("$@")
[[ ${#journeys[@]} -gt 0 ]] || journeys=("${all[@]}")
passed=0
failed=0
started=$SECONDS
for journey in "${journeys[@]}"; do
    begun=$SECONDS
    # Not in a condition, so that the first command to fail ends the journey.
    (
        set -e
        [[ -z ${TRACE:-} ]] || set -x
        trap end_session EXIT
        "journey_$journey"
    )
    if [[ $? -eq 0 ]]; then
        echo "PASSED: $journey ($((SECONDS - begun)) s)"
        passed=$((passed + 1))
    else
        echo "FAILED: $journey ($((SECONDS - begun)) s)"
        failed=$((failed + 1))
    fi
done
echo "The desktop journeys took $((SECONDS - started)) s."
echo "desktop: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
