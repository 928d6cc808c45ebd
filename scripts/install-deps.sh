#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test the program.
# Quiet and quick when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtk-3-dev
  libgtest-dev googletest
  clang libclang-rt-14-dev
  xvfb openbox fluxbox xdotool wmctrl x11-utils imagemagick fonts-dejavu-core fonts-liberation2 python3
  time gdb
)

missing=()
for p in "${packages[@]}"; do
  if [[ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" != installed ]]; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ "$(id -u)" -ne 0 ]]; then
  echo "install-deps: missing packages: ${missing[*]}; run this script as root" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
echo "install-deps: installing ${missing[*]}" >&2

needs_update=false
for p in "${missing[@]}"; do
  if ! apt-cache policy "$p" 2>/dev/null | grep -q 'Candidate: [^(]'; then
    needs_update=true
    break
  fi
done

install() { apt-get install -y -q -o Dpkg::Use-Pty=0 "${missing[@]}" >/dev/null; }

if $needs_update; then
  apt-get update -q >/dev/null
  install
elif ! install; then
  # Stale package lists point at files the mirror no longer has.
  apt-get update -q >/dev/null
  install
fi
