#!/usr/bin/env bash
# Installs the Debian packages that building the two libraries and the render tool needs
# (the main job); with --test also what the whole test command needs. Idempotent.
set -euo pipefail

# Building the deliverables and the render tool.
packages=(
  build-essential cmake pkg-config
  libtinyxml-dev libsndfile1-dev zlib1g-dev
  libcairo2-dev libfreetype-dev fonts-roboto-unhinted fonts-dejavu-core
  libx11-dev
)
# The test command: GoogleTest and Google Benchmark, clang with libFuzzer, sox, Ardour as a
# second host, getfacl/setfacl and getfattr/setfattr for the file-keeping checks, mkfs.ext2 and
# mount for a file system that reserves no room (ext2 on a loop device), Xvfb and XTest
# for the editor's window tests. The 32-bit build check links the i386 builds of the libraries (Debian multiarch,
# beside the native ones; GoogleTest is built from /usr/src/googletest inside that build) and
# runs its tests under qemu-i386 where the kernel cannot run i386 programs itself; its window
# tests load the i386 XTest library at run time.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  g++-multilib
  sox python3 ardour
  e2fsprogs mount util-linux
  acl attr
  qemu-user
  xvfb libxtst6
)
i386_packages=(libtinyxml-dev:i386 libsndfile1-dev:i386 zlib1g-dev:i386 libcairo2-dev:i386 libfreetype-dev:i386
  libx11-dev:i386 libxtst6:i386)

with_tests=0
for arg in "$@"; do
  case "$arg" in
    --test) with_tests=1 ;;
    *) echo "usage: $0 [--test]" >&2; exit 2 ;;
  esac
done

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

wanted=("${packages[@]}")
if [ "$with_tests" -eq 1 ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
  fi
  wanted+=("${test_packages[@]}" "${i386_packages[@]}")
fi
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
