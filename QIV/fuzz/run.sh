#!/bin/sh
# Builds the settings-file fuzz target with clang in its own build folder and runs its
# bounded fuzz test. Usage: QIV/fuzz/run.sh [build folder, default build-fuzz]
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-fuzz}
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
  -DQIV_FUZZ=ON -DQIV_SANITIZE=ON -DQIV_BENCHMARKS=OFF -DQIV_DELIVERABLES=QIV >/dev/null
cmake --build "$build" --target qiv_settings_fuzz
ctest --test-dir "$build" -R '^qiv_settings_fuzz$' --output-on-failure
