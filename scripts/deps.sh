#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail
need=(cmake ninja-build g++ libgtest-dev libgmock-dev
      # desktop program: Qt 6 Widgets with its OpenGL widget, GL and GLU
      # headers, Mesa's software GL, and for the GUI tests Xvfb and a
      # font with the Japanese glyphs of the menus
      qt6-base-dev libqt6opengl6-dev qt6-qpa-plugins libgl-dev libglu1-mesa-dev
      libgl1-mesa-dri xvfb xauth fonts-noto-cjk
      # desktop image and print tests only: an independent JPEG decoder and
      # a PDF rasteriser
      libjpeg-turbo-progs poppler-utils)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi
