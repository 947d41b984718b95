#!/usr/bin/env bash
# Builds everything and runs the whole test suite (unit and host tests, the
# artwork drift check, the benchmarks' smoke pass and the fuzzers), the tests
# in parallel on every core.
set -euo pipefail

cd "$(dirname "$0")"

BUILD_DIR=build
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
ctest --test-dir "$BUILD_DIR" --output-on-failure --parallel "$(nproc)"
