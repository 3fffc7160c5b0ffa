#!/usr/bin/env bash
# Installs the Debian packages Corvalet needs to build and test, only when one is missing.
# Safe to run again and again. With --desktop-fonts it also installs the font packages a desktop
# has (a monospace font that is not marked fixed-pitch, a CJK fallback, the metric clones of the
# common office fonts), so that the GUI tests run against them as well (CI does).
set -euo pipefail

packages=(g++ cmake ninja-build qt6-base-dev libgl-dev libgtest-dev libgmock-dev clang-format clang-tidy)
if [ "${1:-}" = "--desktop-fonts" ]; then
  packages+=(fonts-noto-mono fonts-droid-fallback fonts-urw-base35)
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi
