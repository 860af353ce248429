#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the main job need. Idempotent.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libtinyxml-dev libsndfile1-dev
  libcairo2-dev libfreetype-dev fonts-roboto-unhinted fonts-dejavu-core
  clang libclang-rt-14-dev
  g++-multilib
  sox python3 ardour
  libx11-dev xvfb libxtst6
)
# The 32-bit build check links the i386 builds of the libraries (Debian multiarch, beside the
# native ones; GoogleTest is built from /usr/src/googletest inside that build) and runs its tests
# under qemu-i386 where the kernel cannot run i386 programs itself.
i386_packages=(qemu-user libtinyxml-dev:i386 libsndfile1-dev:i386 libcairo2-dev:i386 libfreetype-dev:i386 libx11-dev:i386)

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
missing=()
for p in "${packages[@]}" "${i386_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
