#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs
# every test on a virtual display of its own, then builds and runs them again
# under the address, leak and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh --test

jobs="$(nproc)"
test_env=()  # set for the tests alone, not for the build or the X server
run_suite() {
	local dir="$1"
	shift
	cmake -S . -B "$dir" -DNODESCENE_TESTS=ON -DNODESCENE_WERROR=ON "$@"
	cmake --build "$dir" -j"$jobs"
	# Mesa's software renderer, so that GL tests see the same pixels everywhere.
	LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
		env "${test_env[@]}" ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 180
}

run_suite build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNODESCENE_BENCHMARKS=ON
# Each benchmark once, briefly, so that they keep building and running; the
# figures come from bench/run.sh alone.
NODESCENE_BENCH_BUILD=build-test bash bench/run.sh --smoke

# Mesa's GLX vendor library and its software driver are unloaded when GLFW
# closes the display; what they still hold then shows up as leaks "from an
# unknown module" that no suppression can name. Keeping both loaded lets
# LeakSanitizer see that memory as what it is, still reachable from them,
# and report only what is really lost. The sanitizer runtime then no longer
# comes first in the library list, which is harmless here.
libdir="/usr/lib/$(gcc -dumpmachine)"
export ASAN_OPTIONS="verify_asan_link_order=0:detect_leaks=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
test_env=("LD_PRELOAD=$libdir/libGLX_mesa.so.0:$libdir/dri/swrast_dri.so")
run_suite build-sanitize -DCMAKE_BUILD_TYPE=Debug -DNODESCENE_SANITIZE=ON
