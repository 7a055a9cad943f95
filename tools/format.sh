#!/usr/bin/env bash
# clang-format over the modern code with the style of .clang-format:
#   bash tools/format.sh          rewrites the files in place
#   bash tools/format.sh --check  fails, naming them, when a file is not in that style (CI)
# The classic folders keep the layout they have always had, and so do the classic headers
# (the first group of include/voral/voral.h).
set -euo pipefail
cd "$(dirname "$0")/.."

modern_headers() {
  sed -n '/^\/\/ The modern layer\./,$ s|^#include "\(voral/[^"]*\)"|include/\1|p' include/voral/voral.h
  git ls-files 'include/voral/detail/*.h'
}

files=$( {
  git ls-files 'libs/formats/*' 'libs/batch/*' 'libs/measures/*' 'libs/pictures/*' \
    'tools/voral/*' 'python/src/*' 'tests/*' 'fuzz/*' 'bench/*' | grep -E '\.(cpp|h)$'
  modern_headers
} | sort -u)

if [ "${1:-}" = --check ]; then
  clang-format --dry-run -Werror $files
else
  clang-format -i $files
fi
