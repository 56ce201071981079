#!/usr/bin/env bash
# Installs what is missing, builds with sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scripts/deps.sh

jobs=$(nproc)

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHRV_SANITIZE=ON \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g"
cmake --build build/test -j "$jobs"
# Each window test program brings its own X server and window manager: half
# as many at once as there are cores keeps activation timing like a desktop's.
(cd build/test && ctest --output-on-failure -j "$(( (jobs + 1) / 2 ))")

# The readers of outside input, each fuzz target run by its replay_
# program: its corpus, then 20,000 inputs made from it with a fixed seed, so
# that the suite answers the same every run (random fuzzing is
# scripts/fuzz.sh).
if [ -f fuzz/CMakeLists.txt ]; then
  scripts/build-fuzzers.sh build/fuzz
  for f in build/fuzz/fuzz/replay_*; do
    [ -f "$f" ] && [ -x "$f" ] || continue
    name=$(basename "$f")
    echo "== $name"
    "$f" "$root/fuzz/corpus/${name#replay_}" 20000 1
  done
fi
echo "All tests passed."
