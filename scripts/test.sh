#!/usr/bin/env bash
# Installs what is needed, checks the formatting, builds everything and runs
# every test: the layering check, the core and window tests, the end-to-end
# tests under Xvfb, and a short run of each fuzz target.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/format.sh"
build="$top/build"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
# Root may write anywhere, so the read-only-folder cases skip themselves under
# ctest as root; run them once more as an ordinary user.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups env TMPDIR=/tmp "$@"; }
  for t in test_base test_settings; do
    # Only where that user can reach the build folder at all.
    if as_user test -x "$build/tests/$t"; then
      as_user "$build/tests/$t" --gtest_filter='*ReadOnly*' --gtest_brief=1
    fi
  done
  if as_user test -x "$build/tests/test_gui_platform"; then
    as_user env QT_QPA_PLATFORM=offscreen "$build/tests/test_gui_platform" singleInstanceLocks
  fi
fi
"$top/scripts/run-fuzz.sh" "${FUZZ_SECONDS:-5}"
