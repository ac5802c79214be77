#!/usr/bin/env bash
# The automation server's switches without a display: /REGSERVER writes the
# bus's service file and ends, -UNREGSERVER removes it; neither needs a
# window.
#
#   register_headless.sh PROGRAM
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
service="$work/data/dbus-1/services/org.morvek.Morvek.service"

run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_DATA_HOME="$work/data" \
    MORVEK_REGISTRY="$work/registry.ini" "$program" "$1" >"$work/stdout" 2>"$work/stderr"
}
fail() { echo "$1"; cat "$work/stdout" "$work/stderr"; exit 1; }

run /REGSERVER || fail "/REGSERVER ended with $?"
[ -f "$service" ] || fail "no service file after /REGSERVER"
grep -q "^Exec=.*$(basename "$program")" "$service" || fail "the service file does not start the program"
run -UNREGSERVER || fail "-UNREGSERVER ended with $?"
[ ! -e "$service" ] || fail "the service file is still there after -UNREGSERVER"
echo "registration without a display passed"
