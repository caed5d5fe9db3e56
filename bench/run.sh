#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench or $NODESCENE_BENCH_BUILD),
# runs the micro-benchmarks, then the whole-frame benchmark and the direct
# GLFW baseline (plain, and with the toolkit's alpha blending) several times
# each, interleaved, each on a virtual display of its own, and prints the
# median of every figure side by side with the ratio toolkit / baseline.
# Last, the instructions of a frame of each under callgrind.
#
#   bash bench/run.sh           the full run, about eight minutes
#   bash bench/run.sh --smoke   everything once and briefly, to show it still builds and runs
#
# Mesa's software renderer draws. The whole frames run twice over:
#   small  a 512 x 384 window, rasterised on the calling thread (LP_NUM_THREADS=0,
#          or the count given in LP_NUM_THREADS): the process's CPU time is then
#          the work done, not rasteriser threads waiting for each other;
#   real   the program's 1024 x 768 window with the rasteriser's own threads
#          (LP_NUM_THREADS unset), as a person runs it.
# Every run has the GL call counter (gl_call_counter.cpp) preloaded.
set -euo pipefail
cd "$(dirname "$0")/.."

smoke=false
case "${1:-}" in
	--smoke) smoke=true ;;
	"") ;;
	*)
		echo "usage: $0 [--smoke]" >&2
		exit 2
		;;
esac

# A smoke run in a build directory given by the caller (the test command's)
# uses that build as it is configured; every other run builds Release.
build="${NODESCENE_BENCH_BUILD:-build-bench}"
if ! $smoke || [ -z "${NODESCENE_BENCH_BUILD:-}" ]; then
	cmake -S . -B "$build" -DNODESCENE_BENCHMARKS=ON -DCMAKE_BUILD_TYPE=Release -DNODESCENE_WERROR=ON > /dev/null
fi
cmake --build "$build" -j"$(nproc)" > /dev/null
bin="$build/bench"

export LIBGL_ALWAYS_SOFTWARE=1
small_threads="${LP_NUM_THREADS:-0}"
unset LP_NUM_THREADS
glcount="$(cd "$bin" && pwd)/libnodescene_glcount.so"

# The start-up figures come from runs of their own, short and so more of them:
# a start varies by tens of milliseconds from one run to the next.
if $smoke; then
	runs=1
	start_runs=1
	frame_args=(--warmup 5 --frames 10)
	micro_args=(--benchmark_min_time=0.01)
else
	runs=5
	start_runs=9
	# The trail is full from frame 200 on.
	frame_args=(--warmup 250 --frames 200)
	micro_args=(--benchmark_min_time=0.2 --benchmark_repetitions=3 --benchmark_display_aggregates_only=true)
fi
start_args=(--warmup 2 --frames 1)

on_display() { xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; }

# The launch time is taken right before the program is executed, so its
# launch_ms includes loading it and its libraries. The counter is preloaded
# into the program alone, not into the display server.
run_frames() {
	# shellcheck disable=SC2016 # expanded by the inner shell, right before the exec
	on_display sh -c 'NODESCENE_BENCH_LAUNCH_NS=$(date +%s%N) LD_PRELOAD="$0" exec "$@"' "$glcount" "$@"
}

echo "== micro-benchmarks (LP_NUM_THREADS=$small_threads)"
micro_out="$(LP_NUM_THREADS="$small_threads" on_display "$bin/nodescene_bench" --benchmark_color=false "${micro_args[@]}" 2>&1)"
echo "$micro_out" | grep -v -e '_mean ' -e '_stddev ' -e '_cv '
if grep -q "ERROR OCCURRED" <<< "$micro_out"; then
	echo "a micro-benchmark failed" >&2
	exit 1
fi

results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT

# The three programs interleaved, count times, so that the machine's load
# weighs on each alike: run_each COUNT SUFFIX ARGS...
run_each() {
	local count="$1" suffix="$2"
	shift 2
	for ((run = 1; run <= count; ++run)); do
		run_frames "$bin/nodescene_frame_bench" "$@" >> "$results/toolkit$suffix"
		run_frames "$bin/nodescene_baseline" "$@" >> "$results/baseline$suffix"
		run_frames "$bin/nodescene_baseline" --blend "$@" >> "$results/blend$suffix"
	done
}

# Median of every key over the runs, one "key value" line per key in the
# order of the first run's line.
medians() {
	awk '
		{ for (i = 1; i <= NF; ++i) { split($i, kv, "="); if (!(kv[1] in n)) order[++keys] = kv[1]; v[kv[1], ++n[kv[1]]] = kv[2] + 0 } }
		END {
			for (k = 1; k <= keys; ++k) {
				key = order[k]; m = n[key]
				for (i = 1; i <= m; ++i) s[i] = v[key, i]
				for (i = 2; i <= m; ++i) for (j = i; j > 1 && s[j - 1] > s[j]; --j) { t = s[j]; s[j] = s[j - 1]; s[j - 1] = t }
				print key, (m % 2 ? s[(m + 1) / 2] : (s[m / 2] + s[m / 2 + 1]) / 2)
			}
		}' "$1"
}

start_keys=(-e '^start_ms ' -e '^launch_ms ')
figures() {
	medians "$results/$1" | grep -v "${start_keys[@]}"
	medians "$results/$1.start" | grep "${start_keys[@]}"
}

# The whole frames of one configuration: frame_pass NAME SIZE THREADS, with
# THREADS empty for the rasteriser's default.
frame_pass() {
	local name="$1" size="$2" threads="$3"
	rm -f "$results"/toolkit* "$results"/baseline* "$results"/blend*
	(
		if [ -n "$threads" ]; then export LP_NUM_THREADS="$threads"; fi
		echo
		echo "== whole frame, $name: ${size/x/ x } window, LP_NUM_THREADS=${threads:-unset}; $runs run(s) of each, ${frame_args[*]}"
		run_each "$runs" "" "${frame_args[@]}" --size "$size"
		echo "== start-up, $name: $start_runs run(s) of each, ${start_args[*]}"
		run_each "$start_runs" .start "${start_args[@]}" --size "$size"
	)
	for f in toolkit baseline blend; do
		if [ "$(grep -c 'fps=' "$results/$f")" -ne "$runs" ] || [ "$(grep -c 'fps=' "$results/$f.start")" -ne "$start_runs" ]; then
			echo "a $f run printed no figures" >&2
			exit 1
		fi
	done
	echo
	echo "Medians of $runs run(s), start-up of $start_runs; ratio = toolkit / baseline (for fps, above 1 is better;"
	echo "for the rest, below 1). \"+ blend\" is the baseline with alpha blending on, the GL state the toolkit's defaults set."
	# The three programs print the same keys in the same order.
	paste -d ' ' <(figures toolkit) <(figures baseline) <(figures blend) |
		awk '
			function ratio(a, b) { return b == 0 ? (a == 0 ? "1" : "-") : sprintf("%.3f", a / b) }
			BEGIN { printf "%-24s %12s %12s %8s %12s %8s\n", "figure", "toolkit", "baseline", "ratio", "+ blend", "ratio" }
			$1 != $3 || $1 != $5 { print "mismatched figures: " $0 > "/dev/stderr"; exit 1 }
			{ printf "%-24s %12s %12s %8s %12s %8s\n", $1, $2, $4, ratio($2, $4), $6, ratio($2, $6) }'
	# The renderer sends no call that sets a state to what it already is.
	local redundant
	redundant="$(medians "$results/toolkit" | awk '$1 == "gl_redundant_per_frame" { print $2 }')"
	if [ "$redundant" != "0" ]; then
		echo "the toolkit made ${redundant:-an unknown number of} redundant GL calls per frame" >&2
		exit 1
	fi
}

frame_pass small 512x384 "$small_threads"
frame_pass real 1024x768 ""

# Instructions of the measured frames (trail full) at the real size, all of
# them on the main thread (LP_NUM_THREADS=0) so that callgrind sees the
# rasteriser's work too; the three programs at once, as the counts do not
# depend on the load.
if ! command -v valgrind > /dev/null; then
	echo
	echo "== instructions per frame: skipped, valgrind is not installed"
	exit 0
fi
if $smoke; then
	callgrind_args=(--warmup 2 --frames 1 --size 1024x768)
else
	callgrind_args=(--warmup 201 --frames 5 --size 1024x768)
fi
echo
echo "== instructions per frame (callgrind, 1024 x 768, LP_NUM_THREADS=0, ${callgrind_args[*]})"
instructions() {
	LP_NUM_THREADS=0 on_display valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$results/$1.callgrind" \
		"${@:2}" "${callgrind_args[@]}" > /dev/null 2> "$results/$1.valgrind"
}
instructions toolkit "$bin/nodescene_frame_bench" &
instructions baseline "$bin/nodescene_baseline" &
instructions blend "$bin/nodescene_baseline" --blend &
failed=0
for job in $(jobs -p); do wait "$job" || failed=1; done
if [ "$failed" -ne 0 ]; then
	echo "a callgrind run failed:" >&2
	cat "$results"/*.valgrind >&2
	exit 1
fi
frames="${callgrind_args[3]}"
per_frame() { awk -v frames="$frames" '/^totals:/ { printf "%.0f", $2 / frames }' "$results/$1.callgrind"; }
toolkit_ir="$(per_frame toolkit)"
baseline_ir="$(per_frame baseline)"
blend_ir="$(per_frame blend)"
awk -v t="$toolkit_ir" -v b="$baseline_ir" -v bb="$blend_ir" 'BEGIN {
	printf "%-24s %12s %12s %8s %12s %8s\n", "figure", "toolkit", "baseline", "ratio", "+ blend", "ratio"
	printf "%-24s %12d %12d %8.3f %12d %8.3f\n", "instructions_per_frame", t, b, t / b, bb, t / bb
}'
