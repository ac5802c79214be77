#!/usr/bin/env bash
# Redraws of the drawings of bench/TextRedrawBench.cpp in the real window,
# driven by mvkscript: the sheet shown whole (--zoom, pixels per mm) or some
# zoom steps in (PageUp), then REDRAWS redraws, each drawing the whole
# screen, of two sorts:
#   pan   the view moved half a screen to the right and back (Right, Left),
#         every redraw at the same size;
#   zoom  one zoom step in and one out in turn (PageUp, PageDown), every
#         redraw at a new size: the texts' glyphs are laid out and looked up
#         afresh.
# The time of a run without the redraws is taken off, and the rest divided
# by REDRAWS. A run reads the drawing and prints it at its end, some seconds
# that vary with the machine's load: many redraws keep that noise small.
# Measure on two processors (taskset -c 0,1 bench/TextRedrawWindow.sh ...).
#
#   bench/TextRedrawWindow.sh BUILD [ZOOM] [RUNS] [REDRAWS] [STEPS]
#
# BUILD is a release build folder holding tools/mvkscript/mvkscript and
# bench/TextRedrawBench; the drawings are written once into BUILD/text-redraw.
# STEPS lists the views by their zoom steps ("0 4"). Each run times the
# lines-only drawing and the drawing with texts one after the other, so that
# a machine whose speed drifts slows both alike. Prints one line per view
# and sort: the medians of RUNS runs (3) of both drawings' milliseconds a
# redraw and of the ratio texts / lines run by run; then the median ratio of
# a zoom step with texts to a pan of the sheet shown whole (the first view
# of STEPS) with texts.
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

# Milliseconds a redraw of DRAWING takes with the script of SORT.
redraw_ms() {
  local plain redraw
  plain=$(run_ms "$1" "$work/plain.mvks")
  redraw=$(run_ms "$1" "$work/$2.mvks")
  awk -v a="$redraw" -v b="$plain" -v n="$redraws" 'BEGIN { printf "%.1f\n", (a - b) / n }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The texts' pan of the first view, run by run, for the last ratio.
declare -a fitted=()
over=()
first=""
for steps in $views; do
  first=${first:-$steps}
  : > "$work/plain.mvks"
  for ((i = 0; i < steps; ++i)); do echo "key PageUp" >> "$work/plain.mvks"; done
  cp "$work/plain.mvks" "$work/pan.mvks"
  cp "$work/plain.mvks" "$work/zoom.mvks"
  for ((i = 0; i < redraws / 2; ++i)); do
    printf 'key Right\nkey Left\n' >> "$work/pan.mvks"
    printf 'key PageUp\nkey PageDown\n' >> "$work/zoom.mvks"
  done
  for sort in pan zoom; do
    lines=() texts=() ratios=()
    for ((r = 0; r < runs; ++r)); do
      l=$(redraw_ms lines "$sort")
      t=$(redraw_ms texts "$sort")
      lines+=("$l") texts+=("$t")
      ratios+=("$(awk -v t="$t" -v l="$l" 'BEGIN { printf "%.2f\n", (l > 0 ? t / l : 0) }')")
      if [[ $sort == pan && $steps == "$first" ]]; then fitted[r]=$t; fi
      if [[ $sort == zoom && $steps != "$first" && -n ${fitted[r]:-} ]]; then
        over+=("$(awk -v t="$t" -v f="${fitted[r]}" 'BEGIN { printf "%.2f\n", (f > 0 ? t / f : 0) }')")
      fi
    done
    printf 'zoom steps %d %-4s: lines %s ms, texts %s ms a redraw, texts/lines %s\n' "$steps" "$sort" \
      "$(printf '%s\n' "${lines[@]}" | median)" "$(printf '%s\n' "${texts[@]}" | median)" \
      "$(printf '%s\n' "${ratios[@]}" | median)"
    if [[ $sort == zoom && ${#over[@]} -gt 0 ]]; then
      printf 'zoom steps %d zoom: texts over the texts'"'"' pan at %d steps %s\n' "$steps" "$first" \
        "$(printf '%s\n' "${over[@]}" | median)"
    fi
    over=()
  done
done
