#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for the given number of
# seconds (default 5). A long run: scripts/run-fuzz.sh 600
set -euo pipefail
seconds=${1:-5}
top=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$top/build-fuzz}
mkdir -p "$build"
echo "fuzz: building the fuzz targets with clang in $build (quietly; its report: $build/build.log)"
if ! { cmake -S "$top" -B "$build" -G Ninja -DTALLYDAY_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
         -DCMAKE_BUILD_TYPE=RelWithDebInfo && cmake --build "$build"; } >"$build/build.log" 2>&1; then
  tail -n 40 "$build/build.log"
  echo "fuzz: the build FAILED"
  exit 1
fi
status=0
for exe in "$build"/bin/fuzz_*; do
  name=$(basename "$exe")
  work=$(mktemp -d)
  # Readers look at real files, so each run gets its own scratch folder.
  if (cd "$work" && "$exe" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
        >"$work/log" 2>&1); then
    runs=$(grep -m1 'stat::number_of_executed_units' "$work/log" | awk '{print $2}')
    echo "fuzz $name: clean, ${runs:-?} runs in ${seconds}s"
  else
    echo "fuzz $name: FAILED"; tail -n 40 "$work/log"; status=1
  fi
  rm -rf "$work"
done
exit $status
