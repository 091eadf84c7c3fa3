#!/usr/bin/env bash
# install-deps.sh [run|test]: installs on Debian 12 what building and running
# Tallyday needs ("run", what scripts/run.sh uses), or that and what its tests
# need ("test", the default, what scripts/test.sh uses). Says in one line what
# it installs; apt's own report goes to a log that is shown only on failure.
set -euo pipefail
set_name=${1:-test}
run_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libxcb1-dev libxkbcommon-dev qt6-svg-dev
  qt6-image-formats-plugins libqt6svg6
  qt6-wayland
  qtkeychain-qt6-dev
  libical-dev
  libsndfile1-dev libpulse-dev
)
test_packages=(
  git clang clang-format libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool tint2 openbox metacity x11-utils imagemagick faketime desktop-file-utils
  pulseaudio pulseaudio-utils pipewire-pulse wireplumber sox dbus-x11 dbus-bin dbus-daemon dunst hsetroot
  at-spi2-core python3-pyatspi
  libsm-dev
  sway waybar grim jq python3
  radicale python3-caldav khal
  dpkg-dev lintian appstream dex
)
case $set_name in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "install-deps.sh: say run or test, not $set_name" >&2; exit 64 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything for $set_name is installed"
  exit 0
fi
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: needs root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
echo "install-deps: installing ${#missing[@]} packages for $set_name: ${missing[*]}"
log=$(mktemp "${TMPDIR:-/tmp}/tallyday-install-deps-XXXXXX.log")
export DEBIAN_FRONTEND=noninteractive
if ! { $sudo apt-get update -qq && $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"; } \
    >"$log" 2>&1 </dev/null; then
  tail -n 30 "$log" >&2
  echo "install-deps: apt-get failed; its whole report is in $log" >&2
  exit 1
fi
rm -f "$log"
echo "install-deps: done"
