#!/usr/bin/env bash
# Checks that the C++ sources of src/ tests/ bench/ tools/ are formatted as
# .clang-format says; with --fix, formats them in place. Needs git (to list
# the files of the tree) and clang-format, and fails when either is missing
# or lists nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
for tool in git clang-format; do
    command -v "$tool" >/dev/null || { echo "format: $tool is not installed" >&2; exit 1; }
done
list=$(mktemp)
trap 'rm -f "$list"' EXIT
git ls-files -z -- 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' \
    'bench/*.h' 'bench/*.cpp' 'tools/*.h' 'tools/*.cpp' </dev/null >"$list" ||
    { echo "format: git could not list the files of the tree" >&2; exit 1; }
mapfile -d '' files <"$list"
[ ${#files[@]} -gt 0 ] || { echo "format: git listed no C++ files" >&2; exit 1; }
if [ "${1:-}" = --fix ]; then
    clang-format -i "${files[@]}" </dev/null
else
    clang-format --dry-run -Werror "${files[@]}" </dev/null
    echo "format: ${#files[@]} files checked"
fi
