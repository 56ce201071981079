#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, sanitizers) into the folder given.
#   build-fuzzers.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHRV_FUZZ=ON \
      -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" >/dev/null
cmake --build "$1" -j "$(nproc)"
