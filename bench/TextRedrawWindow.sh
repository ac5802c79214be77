#!/usr/bin/env bash
# Redraws of the drawings of bench/TextRedrawBench.cpp in the real window,
# driven by mvkscript: the sheet shown whole (--zoom, pixels per mm) or four
# zoom steps in (PageUp), then REDRAWS redraws (the view moved half a
# screen to the right and back), each drawing the whole screen. The time of
# a run without the redraws is taken off, and the rest divided by REDRAWS.
# A run reads the drawing and prints it at its end, some seconds that vary
# with the machine's load: many redraws keep that noise small.
#
#   bench/TextRedrawWindow.sh BUILD [ZOOM] [RUNS] [REDRAWS] [STEPS]
#
# BUILD is a release build folder holding tools/mvkscript/mvkscript and
# bench/TextRedrawBench; the drawings are written once into BUILD/text-redraw.
# STEPS lists the views by their zoom steps ("0 4"). Prints one line per
# drawing and view: the median of RUNS runs (3).
set -euo pipefail
build=$(cd "$1" && pwd)
zoom=${2:-2}
runs=${3:-3}
redraws=${4:-40}
views=${5:-0 4}
work="$build/text-redraw"
mkdir -p "$work"
[[ -f "$work/texts.mvk" ]] || "$build/bench/TextRedrawBench" --write="$work"
printf 'MORVEK REGISTRY 1\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrevane\\MORVEK_Setings\\FileTypeSet]\nEND\n' \
  > "$work/registry.ini"
export MORVEK_REGISTRY="$work/registry.ini" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 700 "$work/runtime"

# Milliseconds one run of the script takes.
run_ms() {
  local start end
  start=$(date +%s%N)
  "$build/tools/mvkscript/mvkscript" --open "$work/$1.mvk" --zoom "$zoom" "$2" > /dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for steps in $views; do
  : > "$work/plain.mvks"
  for ((i = 0; i < steps; ++i)); do echo "key PageUp" >> "$work/plain.mvks"; done
  cp "$work/plain.mvks" "$work/redraw.mvks"
  for ((i = 0; i < redraws / 2; ++i)); do printf 'key Right\nkey Left\n' >> "$work/redraw.mvks"; done
  for drawing in lines texts; do
    for ((r = 0; r < runs; ++r)); do
      plain=$(run_ms "$drawing" "$work/plain.mvks")
      redraw=$(run_ms "$drawing" "$work/redraw.mvks")
      echo $(((redraw - plain) / redraws))
    done | median | xargs printf '%-6s zoom steps %d: %s ms a redraw\n' "$drawing" "$steps"
  done
done
