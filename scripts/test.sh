#!/usr/bin/env bash
# Sets up, builds and runs every test. The test build carries AddressSanitizer
# and UndefinedBehaviorSanitizer, so a leak, a double free or undefined
# behaviour fails the suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
# phase NAME COMMAND...: runs COMMAND, then says its wall time and the CPU
# time of all its processes. On a shared or busy machine the wall time says
# little; the CPU time, divided by the cores, is what the phase costs on
# that many quiet ones.
phase() {
  local name=$1
  shift
  TIMEFORMAT="test.sh: $name took %R s, CPU %U s user + %S s system"
  time "$@"
}
# The test build is clang's: it compiles the sanitized tests in half the time
# GCC takes, the programs run as fast, and its UndefinedBehaviorSanitizer
# checks more (conversions of floating values out of an integer's range,
# calls through a function pointer of the wrong type). Line tables are all a
# sanitizer report needs of the debug information. The benchmarks are built
# and run on their own (bench/).
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORVEK_SANITIZE=ON \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DMORVEK_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" >/dev/null
# The compilers' malloc memory in huge pages (the kernel gives them only on
# request): a unity batch allocates over a gigabyte, and with huge pages it
# takes a quarter fewer page faults and about a twentieth less CPU time.
phase build env GLIBC_TUNABLES=glibc.malloc.hugetlb=1 cmake --build build-test -j "$jobs"
export QT_QPA_PLATFORM=offscreen
# Numbers in the German form (a decimal comma), messages as they are: every
# number the program writes or reads in a text must come out the same.
unset LC_ALL
export LC_NUMERIC=de_DE.UTF-8
# A freed block stays poisoned until 64 MB more have been freed, a quarter
# of AddressSanitizer's default (its low-memory builds keep 16 MB): a use
# after free is caught within that distance. The window tests free hundreds
# of megabytes, and every block a larger quarantine holds back is a fresh
# page the next allocation faults in, a tenth of the suite's processor time
# on a virtual machine.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:quarantine_size_mb=64"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
phase tests ctest --test-dir build-test --output-on-failure -j "$jobs"
phase fuzz bash fuzz/run-bounded.sh
