#!/usr/bin/env bash
# Installs the Debian packages the project builds with; only what is missing.
# --fuzz adds clang and its runtime (libFuzzer) for `make fuzz`; nothing else needs them.
set -euo pipefail

packages=(
  cmake ninja-build pkg-config g++ clang-format
  libglm-dev libbullet-dev libboost-dev nlohmann-json3-dev libsqlite3-dev
  libcurl4-openssl-dev libspdlog-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libgl-dev libgl1-mesa-dri
  xvfb xauth fonts-dejavu-core php-cli libnotify-dev libtweeny-dev libstb-dev fonts-wqy-microhei
)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
