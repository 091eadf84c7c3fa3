#!/usr/bin/env bash
# Builds the data-layer timing program with optimisation and runs it.
# Usage: bench/run_data_bench.sh [data-folder]
#   Without a folder the program makes a temporary one and removes it after;
#   a folder given keeps its generated data, so later runs skip generating it.
# BUILD_DIR chooses the build directory (default: build-bench).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="${BUILD_DIR:-$top/build-bench}"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLYDAY_GUI=OFF -DTALLYDAY_TESTS=OFF
cmake --build "$build" --target bench_data_layer
exec "$build/bench/bench_data_layer" "$@"
