#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, where
# they are missing. Sourced by run.sh and test.sh.
set -euo pipefail

packages=(
	build-essential cmake pkg-config
	libglfw3-dev libglew-dev libgl-dev libgl1-mesa-dri libglx-mesa0 libpoco-dev libglm-dev
	libx11-dev libxrandr-dev
)
if [ "${1:-}" = "--test" ]; then
	packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libxext-dev libxtst-dev libpng-dev valgrind)
fi

missing=()
for p in "${packages[@]}"; do
	dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
	sudo=""
	[ "$(id -u)" -eq 0 ] || sudo="sudo"
	if [ -z "$(ls -A /var/lib/apt/lists 2>/dev/null | grep -v -e lock -e partial)" ]; then
		$sudo apt-get update
	fi
	echo "Installing: ${missing[*]}"
	DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
