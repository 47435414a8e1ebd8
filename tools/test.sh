#!/bin/sh
# Installs what is missing, builds everything in build-test (build is
# tools/run.sh's) with g++ and runs every test, builds it all again in
# build-clang with clang and runs the tests once more, then builds and runs
# the tests under AddressSanitizer and UndefinedBehaviorSanitizer (g++),
# then runs the fuzz targets for a short while. A compiler warning fails
# the first two builds.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/tools/install-deps.sh"

cmake -S "$root" -B "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$root/build-test" -j"$jobs"
ctest --test-dir "$root/build-test" --output-on-failure -j"$jobs"

# Release, as tools/run.sh builds: the optimiser's inlining is where most
# warnings appear.
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-clang" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$root/build-clang" -j"$jobs"
ctest --test-dir "$root/build-clang" --output-on-failure -j"$jobs"

cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DLUNARCALC_SANITIZE=ON -DLUNARCALC_BENCH=OFF
cmake --build "$root/build-sanitize" -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-sanitize" --output-on-failure -j"$jobs"

# The fuzz targets, each for 20 s from its seed corpus: any crash fails.
"$root/tools/fuzz.sh" 20
