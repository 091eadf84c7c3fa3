#!/usr/bin/env bash
# Installs what is needed, builds Tallyday and starts it from the build tree.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$top/build"
exec "$top/build/bin/tallyday"
