#!/usr/bin/env bash
# check_includes_test.sh CHECK: the layer check finds a header of a higher layer in both
# include forms, and lets system and Qt headers pass where they may stand.
set -euo pipefail
check=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
git init -q
mkdir model shell widgets tables
touch shell/frm_main.h model/record.h
printf '#include "model/record.h"\n#include <vector>\n#include <sys/stat.h>\n' >model/fine.cpp
printf '#include <QtWidgets/QWidget>\n#include <QString>\n#include <model/record.h>\n' >widgets/fine.cpp
printf '#include <shell/frm_main.h>\n' >model/angle.cpp
printf '#include "shell/frm_main.h"\n' >tables/quoted.cpp
printf '#  include   <shell/frm_main.h>\n' >widgets/spaced.cpp
printf '#include <QString>\n' >tables/qt.cpp
git add -A

status=0
"$check" "$work" >report 2>&1 || status=$?
expected='model/angle.cpp:1: model may not include shell/frm_main.h (layer shell)
tables/qt.cpp:1: tables is pure and may not include Qt: #include <QString>
tables/quoted.cpp:1: tables may not include shell/frm_main.h (layer shell)
widgets/spaced.cpp:1: widgets may not include shell/frm_main.h (layer shell)
check_includes: 4 include line(s) against the layer order'
if [[ $status -ne 1 || "$(cat report)" != "$expected" ]]; then
    echo "FAILED: the check ended with $status and told:" >&2
    cat report >&2
    exit 1
fi

git rm -qf model/angle.cpp tables/quoted.cpp widgets/spaced.cpp tables/qt.cpp
"$check" "$work" || { echo "FAILED: the check refused allowed include lines" >&2; exit 1; }
echo "the layer check reads both include forms"
