#!/bin/sh
# Rows per second of `lunarcalc-ephem table` written to /dev/null, as CSV and
# as JSON, with the peak resident memory; the best of three runs each. The
# classic model, named since the default is the precise one (benchmarked in
# bench/precise_bench.cpp).
# Usage: tools/measure-table.sh [build directory] [rows]
set -eu
build=${1:-build}
rows=${2:-1000000}
ephem="$build/apps/lunarcalc-ephem"
for format in csv json; do
  for run in 1 2 3; do
    { /usr/bin/time -f "%e %M" "$ephem" table --model classic --from "01-01-2000 00:00:00" --count "$rows" \
      --step 00:01:00 --zone 0 --format "$format" >/dev/null; } 2>&1
  done | awk -v rows="$rows" -v format="$format" '
    NR == 1 || $1 < best { best = $1; memory = $2 }
    END { printf "%s: %d rows in %.2f s, %.0f rows/s, peak %d KiB\n", format, rows, best, rows / best, memory }'
done
