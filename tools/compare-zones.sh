#!/bin/sh
# Compares the planner's time zones with Python's zoneinfo over the system's
# zone files (tools/compare-zones.py says what is compared). Builds the probe
# in the given build directory first.
# Usage: tools/compare-zones.sh [build directory]
set -eu
build=${1:-build}
cmake --build "$build" --target zone-probe >/dev/null
exec python3 "$(dirname "$0")/compare-zones.py" "$build/tools/zone-probe/zone-probe"
