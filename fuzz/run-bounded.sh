#!/usr/bin/env bash
# A short, bounded fuzz run for CI: builds the libFuzzer targets with clang
# (with AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz and
# runs each of them for MORVEK_FUZZ_SECONDS seconds (default 10; set it for
# a longer run) over a seed corpus of the sample drawings written by the
# native writer, as many at a time as there are cores. A crash, leak,
# timeout or sanitizer report fails the script; the input that caused it is
# left in build-fuzz/artifacts.
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$self")/.."

seconds=${MORVEK_FUZZ_SECONDS:-10}
build=build-fuzz

# run-bounded.sh --one TARGET: one target's run, as the loop below starts it.
if [ "${1:-}" = "--one" ]; then
  target=$2
  name=$(basename "$target")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  extra_seeds=()
  for dir in tests/fixtures/jwc tests/fixtures/dxf tests/fixtures/survey tests/fixtures/sxf; do
    if [ -d "$dir" ]; then extra_seeds+=("$dir"); fi
  done
  # A fixed seed, a cap on input size and memory, and one job: the same
  # run each time, bounded in time and in what it may take.
  if ! "$target" -seed=1 -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
         -timeout=10 -print_final_stats=1 \
         -artifact_prefix="$build/artifacts/$name-" "$corpus" "$build/seeds" "${extra_seeds[@]}" \
         > "$build/$name.log" 2>&1; then
    echo "run-bounded: $name failed" >&2
    tail -60 "$build/$name.log" >&2
    exit 1
  fi
  echo "run-bounded: $name for ${seconds}s"
  tail -12 "$build/$name.log"
  exit 0
fi

if ! command -v clang++ >/dev/null 2>&1; then
  echo "run-bounded: clang++ is missing (Debian packages clang and libclang-rt-14-dev)" >&2
  exit 1
fi
if ! grep -q 'add_subdirectory(fuzz)' CMakeLists.txt; then
  echo "run-bounded: the top-level CMakeLists.txt does not add fuzz/ when MORVEK_FUZZ is on" >&2
  exit 1
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
      -DMORVEK_SANITIZE=ON -DMORVEK_FUZZ=ON \
      -DMORVEK_BUILD_TESTS=OFF -DMORVEK_BUILD_BENCH=OFF >/dev/null
# Huge pages for the compilers' memory, as scripts/test.sh gives its build.
GLIBC_TUNABLES=glibc.malloc.hugetlb=1 cmake --build "$build" -j "$jobs" --target fuzz_all

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

seeds="$build/seeds"
rm -rf "$seeds"
"$build/tools/mvksamples" "$seeds"
mkdir -p "$build/artifacts"

# Each target is its own process with its own corpus, so they run side by
# side; xargs fails when any of them does.
find "$build/fuzz" -maxdepth 1 -name 'fuzz_*' -type f -executable | sort |
  xargs -r -P "$jobs" -n 1 bash "$self" --one
