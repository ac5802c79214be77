#!/usr/bin/env bash
# Start-up smoke test: the program starts under a virtual X server with a
# drawing (a path with blanks) on its command line, paints its window, and
# ends without error. MORVEK_QUIT_AFTER_PAINT=1 makes it quit after the
# first paint and print what it showed. Skipped (77) without xvfb-run.
#
#   startup_smoke.sh PROGRAM FIXTURES-FOLDER [LSAN-SUPPRESSIONS]
set -u
program=$1
fixtures=$2
suppressions=${3:-}

if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: start-up smoke test skipped"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A settings store in which the .jwc association question was answered, so
# that no question box waits for a user.
cat >"$work/registry.ini" <<'REG'
MORVEK REGISTRY 1
[HKEY_LOCAL_MACHINE\SOFTWARE\Ostrevane\MORVEK_Setings\FileTypeSet]
END
REG
mkdir -p "$work/my drawings"
# A drawing that links no picture: a missing one would stop the start at the
# picture-missing question.
cp "$fixtures/jwc/win.jwc" "$work/my drawings/smoke plan.jwc"

# Under the sanitizers the X libraries keep allocations for the life of the
# process, as the other system libraries do.
if [ -n "$suppressions" ] && [ -f "$suppressions" ]; then
  { cat "$suppressions"; printf 'leak:libX11\nleak:libxcb\nleak:libxkbcommon\nleak:libQt6XcbQpa\nleak:libEGL\nleak:libGLX\nleak:libGL\n'; } \
    >"$work/lsan.supp"
  export LSAN_OPTIONS="suppressions=$work/lsan.supp:print_suppressions=0"
fi

# libxkbcommon-x11 hands strndup a buffer that is not null-terminated but
# long enough; the strict string check would take that for an overflow.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0"

export MORVEK_REGISTRY="$work/registry.ini"
export MORVEK_QUIT_AFTER_PAINT=1
export XDG_DATA_HOME="$work/data"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb \
  "$program" "$work/my drawings/smoke plan.jwc" >"$work/stdout" 2>"$work/stderr"
status=$?
cat "$work/stdout"
if [ "$status" -ne 0 ]; then
  echo "the program ended with $status"
  cat "$work/stderr"
  exit 1
fi

line=$(grep '^MORVEK painted:' "$work/stdout")
fail() { echo "$1"; cat "$work/stderr"; exit 1; }
[ -n "$line" ] || fail "the program did not paint"
case $line in *'caption="MORVEK - smoke plan.jwc"'*) ;; *) fail "wrong caption";; esac
# The drawing takes the place of the untitled one made at start-up.
case $line in *' tabs=1 '*) ;; *) fail "the drawing did not open as the only tab";; esac
entities=$(sed -n 's/.* entities=\([0-9]*\).*/\1/p' <<<"$line")
pixels=$(sed -n 's/.* pixels=\([0-9]*\).*/\1/p' <<<"$line")
[ "${entities:-0}" -gt 0 ] || fail "the opened drawing is empty"
[ "${pixels:-0}" -gt 0 ] || fail "nothing was drawn on the sheet"
echo "start-up smoke test passed"
