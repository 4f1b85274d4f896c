#!/usr/bin/env bash
# installed_program_test.sh install|package BUILD VERSION PROBE_FOLDER DEMO_TOOL DATA_FILES
# Installs the program into a scratch root (cmake --install, or the Debian package unpacked
# with dpkg-deb -x), checks its layout, and starts the installed tavrin-cli and tavrin.
set -euo pipefail
mode=$1 build=$2 version=$3 probe=$4 demo=$5
IFS=';' read -r -a data_files <<< "$6"
app_id=example.tavrin.Tavrin

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

case $mode in
install)
    cmake --install "$build" --prefix "$work/root/usr" > /dev/null
    ;;
package)
    (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" > /dev/null)
    deb="$work/out/tavrin_${version}_amd64.deb"
    [[ -f $deb ]] || fail "no $deb: $(ls "$work/out")"
    echo "package size: $(stat -c %s "$deb") bytes"
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6multimedia6; do
        [[ $depends == *"$library "* || $depends == *"$library," || $depends == *"$library" ]] \
            || fail "the package does not depend on $library"
    done
    dpkg-deb -x "$deb" "$work/root"
    ;;
*) fail "unknown mode $mode" ;;
esac

usr="$work/root/usr"
for file in bin/tavrin bin/tavrin-cli share/applications/$app_id.desktop \
            share/metainfo/$app_id.metainfo.xml share/man/man1/tavrin-cli.1.gz \
            share/doc/tavrin/copyright; do
    [[ -f $usr/$file ]] || fail "$file is not installed"
done
for file in "${data_files[@]}"; do
    cmp -s "$usr/share/tavrin/$file" "$build/bin/$file" || fail "data file $file is not installed"
done
png_size() { # width x height from the PNG header
    local -a b
    read -r -a b < <(od -An -tu1 -j16 -N8 "$1")
    echo "$(( b[0] << 24 | b[1] << 16 | b[2] << 8 | b[3] ))x$(( b[4] << 24 | b[5] << 16 | b[6] << 8 | b[7] ))"
}
for size in 16 24 32 48 64 128 256; do
    icon="$usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    [[ -f $icon && $(png_size "$icon") == "${size}x${size}" ]] || fail "no $size px icon"
done
# The menu entry starts the installed program and shows the installed icon.
grep -qx "Exec=tavrin" "$usr/share/applications/$app_id.desktop" || fail "menu entry Exec"
grep -qx "Icon=$app_id" "$usr/share/applications/$app_id.desktop" || fail "menu entry Icon"
man_page=$(gzip -dc "$usr/share/man/man1/tavrin-cli.1.gz")
grep -q "^\.TH TAVRIN-CLI \"1\" .* \"tavrin-cli $version\"" <<< "$man_page" \
    || fail "the manual page is not that of version $version"
grep -q "tlk append" <<< "$man_page" || fail "the manual page lacks the commands"

[[ $("$usr/bin/tavrin-cli" --version) == "tavrin-cli $version" ]] || fail "tavrin-cli --version"

"$demo" "$work/prefix"
start_window() { # the program to start; prints the start-up's message boxes and the window
    (cd "$work" && env WINEPREFIX="$work/prefix" QT_QPA_PLATFORM=offscreen \
        QT_PLUGIN_PATH="$probe" QT_QPA_GENERIC_PLUGINS=tavrinstartprobe \
        PULSE_SERVER=unix:/nonexistent/tavrin-tests XDG_CONFIG_HOME="$work/config" \
        timeout 60 "$1" 2> "$work/stderr") || fail "$1 did not start and end: $(cat "$work/stderr")"
}

started=$(date +%s%N)
shown=$(start_window "$usr/bin/tavrin")
echo "start-to-window and close: $(( ($(date +%s%N) - started) / 1000000 )) ms"
echo "$shown"
grep -q "^window shown" <<< "$shown" || fail "the installed window did not open"
! grep -q "^message FILE MISSING" <<< "$shown" || fail "the installed program misses its data files"
! grep -q "Not Found in Registry" <<< "$shown" || fail "the installed program missed the demo game"

# The same program away from its data files says so: the check above can fail.
mkdir "$work/alone"
cp "$usr/bin/tavrin" "$work/alone/"
alone=$(start_window "$work/alone/tavrin")
grep -qx "message FILE MISSING | To be able to use Inventory Editing, the file bg2items.tv must be in the same directory as this editor." <<< "$alone" \
    || fail "a program without data files did not report them: $alone"
echo "ok"
