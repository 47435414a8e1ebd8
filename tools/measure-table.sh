#!/bin/sh
# Rows per second of `lunarcalc-ephem table` written to /dev/null, as CSV and
# as JSON, with the peak resident memory; the best of three runs each, by
# wall-clock time and by the processor time the run used (steadier on a
# busy machine). The classic model by default (the precise one is also
# benchmarked in bench/precise_bench.cpp); the precise one with a zone of
# the tz database, for example, by
#   tools/measure-table.sh build 200000 precise --tz Europe/Berlin
# Both models spread the rows over every core the process may use, so
#   taskset -c 0 tools/measure-table.sh build 1000000 precise
# measures one core.
# Usage: tools/measure-table.sh [build directory] [rows] [model] [zone options]
set -eu
build=${1:-build}
rows=${2:-1000000}
model=${3:-classic}
[ $# -gt 3 ] && shift 3 || set -- --zone 0
ephem="$build/apps/lunarcalc-ephem"
for format in csv json; do
  for run in 1 2 3; do
    { /usr/bin/time -f "%e %U %S %M" "$ephem" table --model "$model" --from "01-01-2000 00:00:00" --count "$rows" \
      --step 00:01:00 "$@" --format "$format" >/dev/null; } 2>&1
  done | awk -v rows="$rows" -v format="$format" '
    NR == 1 || $1 < best { best = $1; memory = $4 }
    NR == 1 || $2 + $3 < cpu { cpu = $2 + $3 }
    END { printf "%s: %d rows in %.2f s, %.0f rows/s (processor %.2f s, %.0f rows/s), peak %d KiB\n",
          format, rows, best, rows / best, cpu, rows / cpu, memory }'
done
