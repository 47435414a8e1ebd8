#!/bin/sh
# Installs what is missing, builds, makes a default settings file in the
# current directory when there is none, and starts lunarcalc.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DLUNARCALC_BENCH=OFF
cmake --build "$root/build" --target lunarcalc -j"$(nproc)"
"$root/tools/default-settings.sh"
exec "$root/build/src/lunarcalc"
