#!/usr/bin/env bash
# Builds the To Do window timing program with optimisation and runs it
# offscreen. Usage: bench/run_todo_window_bench.sh [data-folder]
#   Without a folder it generates a temporary one (about a minute); a folder
#   given keeps its generated data, and run_data_bench.sh's folder will do.
# BUILD_DIR chooses the build directory (default: build-bench-gui).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$top/build-bench-gui}"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLYDAY_TESTS=OFF
cmake --build "$build" --target bench_todo_window
QT_QPA_PLATFORM=offscreen exec "$build/bench/bench_todo_window" "$@"
