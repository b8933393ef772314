#!/usr/bin/env bash
# Every tracked C++ file is formatted as the repository's .clang-format
# says; the files that are not are named with what clang-format would change.
set -euo pipefail
cd "${1:-.}"
git ls-files -z -- '*.h' '*.cpp' | xargs -0 clang-format --dry-run --Werror
