#!/bin/bash
# Runs the automation tests that need a session bus on a private one.
# usage: run_on_bus.sh TEST_PROGRAM [GTEST ARGS...]
# Exit 77 (skipped) where dbus-run-session is not installed.
if ! command -v dbus-run-session >/dev/null 2>&1; then
  echo "SKIP: dbus-run-session is not installed (Debian package dbus)"
  exit 77
fi
export MORVEK_PRIVATE_BUS=1
# The user's own session bus address never reaches the tests.
unset DBUS_SESSION_BUS_ADDRESS
# The leak checks of the sanitizer build pass over what system libraries
# keep for the life of the process.
suppressions="$(cd "$(dirname "$0")/.." && pwd)/lsan.supp"
export LSAN_OPTIONS="suppressions=${suppressions}${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
exec dbus-run-session -- "$@"
