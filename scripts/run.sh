#!/usr/bin/env bash
# Installs what is missing, builds Release into build/release and starts
# Horavel. With no argument it opens (or creates) "Horavel Data" in the
# documents folder; an argument is a data file to open instead.
#   scripts/run.sh [datafile]
set -euo pipefail

# Paths are taken from where the command was given, before moving to the tree.
args=()
for a in "$@"; do
  args+=("$(realpath -m -- "$a")")
done

cd "$(dirname "$0")/.."

scripts/deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DHRV_BUILD_TESTS=OFF -DHRV_BUILD_BENCH=OFF >/dev/null
cmake --build build/release --target horavel -j "$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Horavel is built (build/release/Horavel), but there is no display to show it on." >&2
  echo "Run it from a desktop session, or start it on a virtual display:" >&2
  echo "  sudo apt-get install -y xvfb" >&2
  echo "  xvfb-run -a scripts/run.sh ${*:-}" >&2
  exit 1
fi

exec build/release/Horavel "${args[@]}"
