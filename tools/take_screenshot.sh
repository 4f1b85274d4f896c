#!/usr/bin/env bash
# take_screenshot.sh [BUILD] [FOLDER] [VARIABLE=VALUE...]: the README's pictures of the main
# window with a demo character open (main-window.png, portraits.png, inventory.png), taken on
# a virtual X screen at twice the size (QT_SCALE_FACTOR=2), or with the given environment
# instead (QT_FONT_DPI=144, say).
# Installs what it needs itself: Xvfb, xdotool and ImageMagick's import.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${2:-$root/docs/screenshots}
shift $(( $# < 2 ? $# : 2 ))
look=("$@")
[[ ${#look[@]} -gt 0 ]] || look=(QT_SCALE_FACTOR=2)

needed=()
command -v Xvfb > /dev/null || needed+=(xvfb)
command -v xdotool > /dev/null || needed+=(xdotool)
command -v import > /dev/null || needed+=(imagemagick)
if [[ ${#needed[@]} -gt 0 ]]; then
    sudo=()
    [[ $(id -u) -eq 0 ]] || sudo=(sudo)
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends "${needed[@]}"
fi

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

"$build/tools/tavrin-demo-game" "$work/prefix"
display=:$(( 90 + RANDOM % 100 ))
Xvfb "$display" -screen 0 1280x1100x24 -nolisten tcp > /dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation > /dev/null 2>&1 && break; sleep 0.1; done

env WINEPREFIX="$work/prefix" XDG_CONFIG_HOME="$work/config" PULSE_SERVER=unix:/nonexistent \
    "${look[@]}" "$build/bin/tavrin" > /dev/null 2>&1 &
pids+=($!)

# A window of this title appears; it gets the keys that follow.
answer() {
    local window
    window=$(xdotool search --sync --onlyvisible --name "$1" | head -1)
    xdotool windowactivate --sync "$window" 2> /dev/null || xdotool windowfocus --sync "$window"
    sleep 0.3
    shift
    xdotool "$@"
}
answer '^WARNING$' key Return
main=$(xdotool search --sync --onlyvisible --name "^Tavrin - Baldur's Gate II$" | head -1)
sleep 0.5
# Places are given in the window's pixels at 96 DPI (419 wide) and scaled to its real size.
width=$(xdotool getwindowgeometry --shell "$main" | sed -n 's/^WIDTH=//p')
at() { echo $(( $1 * width / 419 )) $(( $2 * width / 419 )); }
# The open button.
xdotool mousemove --window "$main" $(at 73 96) click 1
answer '^Open File$' type --delay 20 'Kaelis.chr'
xdotool key Return
sleep 1
mkdir -p "$out"
shoot() {
    xdotool mousemove --window "$main" $(at 350 10) # away from the buttons, so none is lit
    sleep 0.5
    import -window "$main" "$work/shot.png"
    # 255 colours without dithering keep the text crisp and the file small.
    convert "$work/shot.png" +dither -colors 255 "$out/$1"
    echo "wrote $out/$1"
}
# The section list, its entry chosen by typing the entry's first letters.
section() {
    xdotool mousemove --window "$main" $(at 332 170) click 1
    sleep 0.5
    xdotool type --delay 20 "$1"
    xdotool key Return
    sleep 0.5
}
shoot main-window.png
section 'Custom'
shoot portraits.png
section 'Inventory'
shoot inventory.png
