#!/usr/bin/env bash
# Builds the day overview timing program with optimisation and runs it
# offscreen, or on the display QT_QPA_PLATFORM names. Usage: bench/run_overview_bench.sh
# BUILD_DIR chooses the build directory (default: build-bench-gui).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$top/build-bench-gui}"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLYDAY_TESTS=OFF
cmake --build "$build" --target bench_overview
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" exec "$build/bench/bench_overview" "$@"
