#!/usr/bin/env bash
# Installs what building, running and testing Tallyday needs on Debian 12.
set -euo pipefail
packages=(
  cmake ninja-build g++ clang clang-format libclang-rt-14-dev pkg-config
  qt6-base-dev libxcb1-dev qt6-multimedia-dev qt6-svg-dev qt6-image-formats-plugins libqt6svg6
  gstreamer1.0-plugins-good gstreamer1.0-pulseaudio
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool tint2 openbox metacity x11-utils imagemagick faketime desktop-file-utils
  pulseaudio pulseaudio-utils sox dbus-x11 dbus-bin dbus-daemon dunst hsetroot
  libsm-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
