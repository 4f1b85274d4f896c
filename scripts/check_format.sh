#!/usr/bin/env bash
# check_format.sh: fails when a C++ file of the repository differs from what clang-format
# makes of it with the project's .clang-format. `clang-format -i FILE` mends one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
