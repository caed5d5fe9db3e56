#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench or $NODESCENE_BENCH_BUILD),
# runs the micro-benchmarks, then the whole-frame benchmark and the direct
# GLFW baseline (plain, and with the toolkit's alpha blending) several times
# each, interleaved, each on a virtual display of its own, and prints the
# median of every figure side by side with the ratio toolkit / baseline.
#
#   bash bench/run.sh           the full run, about two minutes
#   bash bench/run.sh --smoke   everything once and briefly, to show it still builds and runs
#
# Mesa's software renderer draws. LP_NUM_THREADS=0 (the default here) makes it
# rasterise on the calling thread: the process's CPU time is then the work
# done, not its rasteriser threads waiting for each other, and it varies less
# with the load of the machine. Set LP_NUM_THREADS to another count to override.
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
export LP_NUM_THREADS="${LP_NUM_THREADS:-0}"

# The start-up figures come from runs of their own, short and so more of them:
# a start varies by tens of milliseconds from one run to the next.
if $smoke; then
	runs=1
	start_runs=1
	frame_args=(--warmup 5 --frames 10)
	micro_args=(--benchmark_min_time=0.01)
else
	runs=3
	start_runs=9
	# The trail is full from frame 200 on.
	frame_args=(--warmup 250 --frames 200)
	micro_args=(--benchmark_min_time=0.2 --benchmark_repetitions=3 --benchmark_display_aggregates_only=true)
fi
start_args=(--warmup 2 --frames 1)

on_display() { xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; }

# The launch time is taken right before the program is executed, so its
# launch_ms includes loading it and its libraries.
run_frames() {
	# shellcheck disable=SC2016 # expanded by the inner shell, right before the exec
	on_display sh -c 'NODESCENE_BENCH_LAUNCH_NS=$(date +%s%N) exec "$@"' sh "$@"
}

echo "== micro-benchmarks (LP_NUM_THREADS=$LP_NUM_THREADS)"
micro_out="$(on_display "$bin/nodescene_bench" --benchmark_color=false "${micro_args[@]}" 2>&1)"
echo "$micro_out" | grep -v -e '_mean ' -e '_stddev ' -e '_cv '
if grep -q "ERROR OCCURRED" <<< "$micro_out"; then
	echo "a micro-benchmark failed" >&2
	exit 1
fi

results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT
echo
echo "== whole frame: $runs run(s) of each, ${frame_args[*]}"
# The three programs interleaved, count times: run_each COUNT SUFFIX ARGS...
run_each() {
	local count="$1" suffix="$2"
	shift 2
	for ((run = 1; run <= count; ++run)); do
		run_frames "$bin/nodescene_frame_bench" "$@" >> "$results/toolkit$suffix"
		run_frames "$bin/nodescene_baseline" "$@" >> "$results/baseline$suffix"
		run_frames "$bin/nodescene_baseline" --blend "$@" >> "$results/blend$suffix"
	done
}
run_each "$runs" "" "${frame_args[@]}"
echo "== start-up: $start_runs run(s) of each, ${start_args[*]}"
run_each "$start_runs" .start "${start_args[@]}"
for f in toolkit baseline blend; do
	if [ "$(grep -c 'fps=' "$results/$f")" -ne "$runs" ] || [ "$(grep -c 'fps=' "$results/$f.start")" -ne "$start_runs" ]; then
		echo "a $f run printed no figures" >&2
		exit 1
	fi
done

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

echo
echo "Medians of $runs run(s), start-up of $start_runs; ratio = toolkit / baseline (for fps, above 1 is better;"
echo "for the rest, below 1). \"+ blend\" is the baseline with alpha blending on, the GL state the toolkit's defaults set."
# The three programs print the same keys in the same order.
paste -d ' ' <(figures toolkit) <(figures baseline) <(figures blend) |
	awk '
		function ratio(a, b) { return b == 0 ? (a == 0 ? "1" : "-") : sprintf("%.3f", a / b) }
		BEGIN { printf "%-22s %12s %12s %8s %12s %8s\n", "figure", "toolkit", "baseline", "ratio", "+ blend", "ratio" }
		$1 != $3 || $1 != $5 { print "mismatched figures: " $0 > "/dev/stderr"; exit 1 }
		{ printf "%-22s %12s %12s %8s %12s %8s\n", $1, $2, $4, ratio($2, $4), $6, ratio($2, $6) }'
