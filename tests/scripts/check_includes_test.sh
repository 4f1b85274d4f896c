#!/usr/bin/env bash
# check_includes_test.sh CHECK: the layer check finds a header of a higher layer in both
# include forms, and lets system and Qt headers pass where they may stand.
set -euo pipefail
check=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
git init -q
mkdir model shell widgets tables editor tests tests/editor tests/shell tests/model
touch shell/frm_main.h model/record.h editor/document.h tests/shell/window_fixture.h \
    tests/model/builders.h tests/editor/editor_fixture.h
printf '#include "model/record.h"\n#include <vector>\n#include <sys/stat.h>\n' >model/fine.cpp
printf '#include <QtWidgets/QWidget>\n#include <QString>\n#include <model/record.h>\n' >widgets/fine.cpp
printf '#include <shell/frm_main.h>\n' >model/angle.cpp
printf '#include "shell/frm_main.h"\n' >tables/quoted.cpp
printf '#  include   <shell/frm_main.h>\n' >widgets/spaced.cpp
printf '#include <QString>\n' >tables/qt.cpp
printf '#include "editor/document.h"\n#include "tests/model/builders.h"\n' >tests/editor/fine.cpp
printf '#include "tests/editor/editor_fixture.h"\n#include <shell/frm_main.h>\n' >tests/editor/shell.cpp
printf '#include "tests/shell/window_fixture.h"\n' >tests/editor/window.cpp
printf '#include "shell/frm_main.h"\n#include "tests/editor/editor_fixture.h"\n' >tests/shell/fine.cpp
git add -A

status=0
"$check" "$work" >report 2>&1 || status=$?
expected='model/angle.cpp:1: model may not include shell/frm_main.h (layer shell)
tables/qt.cpp:1: tables is pure and may not include Qt: #include <QString>
tables/quoted.cpp:1: tables may not include shell/frm_main.h (layer shell)
tests/editor/shell.cpp:2: tests/editor may not include shell/frm_main.h (layer shell)
tests/editor/window.cpp:1: tests/editor may not include tests/shell/window_fixture.h (layer tests/shell)
widgets/spaced.cpp:1: widgets may not include shell/frm_main.h (layer shell)
check_includes: 6 include line(s) against the layer order'
if [[ $status -ne 1 || "$(cat report)" != "$expected" ]]; then
    echo "FAILED: the check ended with $status and told:" >&2
    cat report >&2
    exit 1
fi

git rm -qf model/angle.cpp tables/quoted.cpp widgets/spaced.cpp tables/qt.cpp tests/editor/shell.cpp \
    tests/editor/window.cpp
"$check" "$work" || { echo "FAILED: the check refused allowed include lines" >&2; exit 1; }
echo "the layer check reads both include forms"
