#!/usr/bin/env bash
# Sets up, builds and starts Morvek. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVEK_BUILD_TESTS=OFF >/dev/null
cmake --build build --target Morvek
exec ./build/mainwindow/Morvek "$@"
