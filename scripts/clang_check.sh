#!/usr/bin/env bash
# Compiles every source of the tree with clang and the project's warnings as errors, as the
# ordinary build does with GCC: the libraries in the same unity batches, the tests, the
# benchmarks, the data builder, the programs and the fuzz targets, each source once, without
# optimisation, debug information or linking (build/clang-check). Fails on any warning.
# The fuzz build (scripts/fuzz.sh) compiles the libraries with clang too, but each source on its
# own and without the tests; names that two sources of one batch both declare show only here.
# CLANG_CXX sets the compiler (default clang++).
set -euo pipefail
cd "$(dirname "$0")/.."
tree=build/clang-check

CXX="${CLANG_CXX:-clang++}"
if ! command -v "$CXX" >/dev/null; then
  echo "clang_check.sh: $CXX not found (install clang)" >&2
  exit 1
fi

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$tree" -G Ninja -DCMAKE_CXX_COMPILER="$CXX" "${launcher[@]}" \
      -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g0 -DSTELLUM_WERROR=ON -DSTELLUM_UNITY=ON \
      -DSTELLUM_CHECK_HEADERS=OFF >/dev/null
# Every object file of the build, and nothing that links or runs.
mapfile -t objects < <(ninja -C "$tree" -t targets all | sed -n 's/^\([^:]*\.o\): .*/\1/p')
if [ ${#objects[@]} -eq 0 ]; then
  echo "clang_check.sh: no object files to compile" >&2
  exit 1
fi
# -k 0: every source that warns is reported, not only the first.
ninja -C "$tree" -k 0 -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${objects[@]}"
echo "clang check: ${#objects[@]} objects compiled with $CXX, no warnings"
