#!/usr/bin/env bash
# Installs what building and running Tallyday needs (not the test tools),
# builds the program, its sound helper and the files it ships (sounds,
# pictures, the sample day) in build-run/, without tests or benchmarks, and
# starts the program from there.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${TALLYDAY_BUILD:-$top/build-run}
echo "run: installing what building and running need"
"$top/scripts/install-deps.sh" run </dev/null
echo "run: configuring $build (the program only)"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTALLYDAY_TESTS=OFF -DTALLYDAY_BENCH=OFF </dev/null >/dev/null
echo "run: building the program, its sound helper and its shipped files"
cmake --build "$build" </dev/null
echo "run: starting $build/bin/tallyday (its icon appears in the tray; \"End Program\" in its menu ends it)"
exec "$build/bin/tallyday" "$@"
