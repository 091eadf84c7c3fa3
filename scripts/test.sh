#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test: the core and
# window tests, the end-to-end tests under Xvfb, and a short run of each fuzz
# target.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
build="$top/build"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
"$top/scripts/run-fuzz.sh" "${FUZZ_SECONDS:-5}"
