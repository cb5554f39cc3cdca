#!/usr/bin/env bash
# Fails when a tracked C++ file is not formatted by the committed
# .clang-format; prints the places clang-format would change.
set -euo pipefail
cd "$(dirname "$0")/.."
if git ls-files -z '*.cpp' '*.h' | xargs -0 -r clang-format --dry-run -Werror; then
  exit 0
fi
echo "Not formatted: run clang-format -i on the files above." >&2
exit 1
