#!/usr/bin/env bash
# Shared set-up for ./play.sh and ./test.sh: installs the Debian packages the build needs
# when they are missing, then configures and builds the given preset.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev
  libsqlite3-dev nlohmann-json3-dev libbox2d-dev
  libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  lld
  libssl-dev libicu-dev libargon2-dev libpq-dev libcpp-httplib-dev postgresql
  libsecret-1-dev gnome-keyring dbus-daemon dbus-bin
  openjdk-17-jdk-headless
  fonts-dejavu-core fonts-noto-cjk
  libwebkit2gtk-4.1-dev xvfb xdg-utils xdotool python3
  chromium nodejs npm
)

# Packages whose command may come from elsewhere: a Node.js from another source brings its
# own npm, and Debian's npm package would conflict with it.
declare -A provided_by=([nodejs]=node [npm]=npm)

missing=()
for p in "${packages[@]}"; do
  if [ -n "${provided_by[$p]:-}" ] && command -v "${provided_by[$p]}" >/dev/null 2>&1; then
    continue
  fi
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing missing Debian packages: ${missing[*]}" >&2
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo_cmd=(sudo)
    else
      echo "These packages are missing and there is no sudo to install them: ${missing[*]}" >&2
      exit 1
    fi
  fi
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q >&2
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
fi

preset="${1:-release}"
jobs="$(nproc 2>/dev/null || echo 2)"
cmake --preset "$preset" -S "$here" >&2
cmake --build --preset "$preset" -j "$jobs" >&2
