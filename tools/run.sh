#!/bin/sh
# Installs what building and running needs, builds the three programs and
# everything else `cmake --install build` installs (the icons among them),
# makes a default settings file in the current directory when there is
# none, and starts lunarcalc.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh" run
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DLUNARCALC_TESTS=OFF -DLUNARCALC_BENCH=OFF
cmake --build "$root/build" -j"$(nproc)"
"$root/packaging/default-settings.sh"
exec "$root/build/apps/lunarcalc"
