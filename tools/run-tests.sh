#!/usr/bin/env bash
# Checks the formatting, builds everything under AddressSanitizer and
# UndefinedBehaviorSanitizer with warnings as errors, runs every test, then
# checks that the optimised build and the benchmarks still compile.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 4)

# One style for the whole tree: the root .clang-format.
# Outside a git checkout, every source file but the build folders'.
{ git ls-files '*.cpp' '*.h' 2>/dev/null ||
  find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print; } |
  xargs -r clang-format --dry-run --Werror

cmake --preset test
cmake --build --preset test -j "$jobs"
ctest --preset test -j "$jobs"

cmake --preset release
cmake --build --preset release -j "$jobs"
