#!/usr/bin/env bash
# Refreshes the README's pictures in docs/ from the screenshots the
# end-to-end tests keep (run ./scripts/test.sh, or ctest -L e2e, first):
# the quick menu above the tray icon and the calendar window, as small PNGs.
# Run it after a change to either window and commit the two files.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
shots=${1:-$top/build/e2e-artefacts}
for f in quick-menu.png calendar-window.png; do
    [ -s "$shots/$f" ] || { echo "docs-pictures: no $shots/$f; run the end-to-end tests first" >&2; exit 1; }
done
mkdir -p "$top/docs"
# The quick menu stands at the screen's lower right, above the tray.
convert "$shots/quick-menu.png" -crop 190x112+1090+688 +repage -strip -colors 64 \
    "PNG8:$top/docs/quick-menu.png"
convert "$shots/calendar-window.png" -strip -colors 128 "PNG8:$top/docs/calendar-window.png"
ls -l "$top/docs/quick-menu.png" "$top/docs/calendar-window.png"
