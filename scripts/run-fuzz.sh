#!/usr/bin/env bash
# Runs every fuzz target of a TZ_BUILD_FUZZ build at the same time, each for a fixed time,
# starting from its seed corpus fuzz/corpus/<name>/ (the target is fuzz_<name>). Inputs the
# fuzzer finds go to <build-dir>/fuzz-runs/<name>/, never into the repository.
# A crash, a leak, an input that runs longer than the timeout or past the memory limit fails
# the run: its log is printed and the input that caused it is kept beside the log.
# Usage: scripts/run-fuzz.sh <build-dir> [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/run-fuzz.sh <build-dir> [seconds]}
seconds=${2:-60}
# UBSan only reports and goes on unless told to stop; the fuzzer counts only what stops.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

targets=()
for exe in "$build"/fuzz/fuzz_*; do
    [ -f "$exe" ] && [ -x "$exe" ] && targets+=("$exe")
done
if [ ${#targets[@]} -eq 0 ]; then
    echo "run-fuzz: no fuzz targets in $build/fuzz (configure with clang and -DTZ_BUILD_FUZZ=ON)" >&2
    exit 1
fi

pids=()
for exe in "${targets[@]}"; do
    name=$(basename "$exe")
    name=${name#fuzz_}
    seeds=fuzz/corpus/$name
    if [ ! -d "$seeds" ]; then
        echo "run-fuzz: fuzz_$name has no seed corpus $seeds" >&2
        exit 1
    fi
    out=$build/fuzz-runs/$name
    rm -rf "$out"
    mkdir -p "$out/corpus"
    "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$out/" "$out/corpus" "$seeds" >"$out/log" 2>&1 &
    pids+=($!)
done
echo "run-fuzz: ${#targets[@]} targets, $seconds s each, in parallel"

failed=0
for i in "${!targets[@]}"; do
    name=$(basename "${targets[$i]}")
    out=$build/fuzz-runs/${name#fuzz_}
    if wait "${pids[$i]}"; then
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/log" | grep -o '[0-9]*$' || true)
        echo "run-fuzz: $name passed (${runs:-?} inputs, $(find "$out/corpus" -type f | wc -l) new)"
        continue
    fi
    failed=1
    echo "run-fuzz: $name FAILED; from $out/log:" >&2
    # The report from its first line, without the shadow-memory map.
    first=$(grep -n -m1 -E '==ERROR|ERROR: libFuzzer|runtime error:|ALARM' "$out/log" | cut -d: -f1 || true)
    sed -n "${first:-1},\$p" "$out/log" | grep -v -E '^ *0x[0-9a-f]+:|^Shadow|^  [A-Z][a-z].*: ' |
        head -n 80 >&2
    for artifact in "$out"/crash-* "$out"/leak-* "$out"/timeout-* "$out"/oom-* "$out"/slow-unit-*; do
        [ -f "$artifact" ] || continue
        echo "run-fuzz: input $artifact (rerun: ${targets[$i]} $artifact):" >&2
        od -A d -c "$artifact" | head -n 20 >&2
    done
done
exit $failed
