#!/usr/bin/env bash
# Installs what is missing, builds Tavrin and starts it: on the game of the player's own Wine
# prefix when it holds the game's key, else on the demo game made in the build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# Only the program (with its data files) and the demo-game tool: no tests, no benchmarks.
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -- tavrin tavrin-demo-game

prefix=${WINEPREFIX:-$HOME/.wine}
# The key the game's installer writes, as system.reg spells it (backslashes doubled).
if grep -qiF 'App Paths\\BG2Main.exe' "$prefix/system.reg" 2>/dev/null; then
    echo "Tavrin uses your Wine prefix $prefix"
else
    prefix="$root/build/demo-prefix"
    [[ -f "$prefix/system.reg" ]] || "$root/build/tools/tavrin-demo-game" "$prefix"
    echo "No game in your Wine prefix: Tavrin uses the demo game in $prefix"
fi
WINEPREFIX=$prefix exec "$root/build/bin/tavrin" "$@"
