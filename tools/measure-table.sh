#!/bin/sh
# Rows per second of `lunarcalc-ephem table` written to /dev/null, as CSV and
# as JSON, with the peak resident memory; the best of three runs each. The
# model is classic (the default here) or precise; both spread the rows over
# every core the process may use, so `taskset -c 0 tools/measure-table.sh`
# measures one core.
# Usage: tools/measure-table.sh [build directory] [rows] [classic|precise]
set -eu
build=${1:-build}
rows=${2:-1000000}
model=${3:-classic}
ephem="$build/apps/lunarcalc-ephem"
for format in csv json; do
  for run in 1 2 3; do
    { /usr/bin/time -f "%e %M" "$ephem" table --model "$model" --from "01-01-2000 00:00:00" --count "$rows" \
      --step 00:01:00 --zone 0 --format "$format" >/dev/null; } 2>&1
  done | awk -v rows="$rows" -v format="$format" -v model="$model" '
    NR == 1 || $1 < best { best = $1; memory = $2 }
    END { printf "%s %s: %d rows in %.2f s, %.0f rows/s, peak %d KiB\n", model, format, rows, best, rows / best, memory }'
done
