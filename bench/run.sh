#!/usr/bin/env bash
# Runs every benchmark program of a build in interleaved rounds and prints one table: for
# each row, the median of our figure and of its reference over the rounds, and their ratio.
#
# Usage: bench/run.sh [build-dir] [program-name-regex]
#   TZ_BENCH_ROUNDS   rounds (default 3); each round runs every program once, in turn
#   TZ_BENCH_RAW      file to keep the raw rows in (default: a temporary file)
# A program adds rows by printing "row<TAB>ours<TAB>reference<TAB>unit" lines on stdout
# (bench/support/Rows.h); its other output is kept out of the table. Software GL (llvmpipe)
# runs with two threads so that figures compare across machines.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
filter=${2:-.}
rounds=${TZ_BENCH_ROUNDS:-3}
raw=${TZ_BENCH_RAW:-$(mktemp)}
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

mapfile -t programs < <(find "$build/bench" -maxdepth 1 -type f -perm -u+x -printf '%f\n' |
    grep -E -- "$filter" | sort)
if [ ${#programs[@]} -eq 0 ]; then
    echo "no benchmark programs in $build/bench (build with -DTZ_BUILD_BENCH=ON)" >&2
    exit 1
fi

: > "$raw"
for ((round = 1; round <= rounds; ++round)); do
    for program in "${programs[@]}"; do
        echo "round $round/$rounds: $program" >&2
        # A failing program loses its rows, not the table.
        "$build/bench/$program" 2> "$build/bench/$program.log" |
            awk -F'\t' -v p="$program" 'NF == 4 { print p "\t" $0 }' >> "$raw" ||
            echo "  $program failed; see $build/bench/$program.log" >&2
    done
done

python3 - "$raw" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1], encoding="utf-8"):
    program, row, ours, reference, unit = line.rstrip("\n").split("\t")
    entry = rows.setdefault(row, {"program": program, "unit": unit, "ours": [], "ref": []})
    entry["ours"].append(float(ours))
    if reference != "-":
        entry["ref"].append(float(reference))

def fmt(x):
    return f"{x:.4g}"

print("| What | Ours | Reference | Ratio | Unit | Program |")
print("|---|---|---|---|---|---|")
for row, e in rows.items():
    ours = statistics.median(e["ours"])
    if e["ref"]:
        ref = statistics.median(e["ref"])
        ratio = f"{ours / ref:.2f}x" if ref else "-"
        ref = fmt(ref)
    else:
        ref, ratio = "-", "-"
    print(f"| {row} | {fmt(ours)} | {ref} | {ratio} | {e['unit']} | {e['program']} |")
PY
