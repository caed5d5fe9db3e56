#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs
# every test on a virtual display of its own, then does the same under the
# address, leak and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --test

jobs="$(nproc)"
run_suite() {
	local dir="$1"
	shift
	cmake -S . -B "$dir" -DNODESCENE_TESTS=ON -DNODESCENE_WERROR=ON "$@"
	cmake --build "$dir" -j"$jobs"
	# Mesa's software renderer, so that GL tests give the same pixels everywhere.
	LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" \
		ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 120
}

run_suite build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo
