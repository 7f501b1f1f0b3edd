#!/usr/bin/env bash
# The desktop's "Analysis of all particles" on the 4096 x 4096 powder image
# (2000 particles, all methods, limits 0, 0.5, 50) against zandry-measure
# --all on the same image, in one run: the desktop from the command to its
# results table first painted with the rows, and to the table's last paint
# (the two are one when the rows are laid out before they are painted),
# zandry-measure from start to exit with the table written; medians of
# RUNS. Then the results table of 2000 rows scrolled
# page by page: the time to paint one frame; and every row selected: their
# particles' contours traced again and outlined in the image. Both tables
# must be identical.
#
#   bench/all_particles_desktop.sh [BUILD_DIR] [RUNS]
#
# With $DISPLAY set the desktop runs on that X server (xcb), else offscreen.
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-9}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

image=$work/powder.bmp
"$build/zandry-samplegen" powder 2000 4096 1 "$image" >/dev/null
platform=offscreen
[ -n "${DISPLAY:-}" ] && platform=xcb

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

echo "cores: $(nproc); load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
# The two take turns, so that a host whose speed drifts slows both alike.
: >"$work/desktop.txt"
: >"$work/settled.txt"
: >"$work/cli.txt"
for _ in $(seq "$runs"); do
    QT_QPA_PLATFORM=$platform "$build/zandry_results_bench" "$image" 1 "$work/desktop.csv" 2>/dev/null |
        awk '$1 == "run" { print $2; print $4 >"/dev/stderr" }' >>"$work/desktop.txt" 2>>"$work/settled.txt"
    # The shell's own clock: no process of its own inside the span timed.
    start=$EPOCHREALTIME
    "$build/zandry-measure" "$image" --all >"$work/cli.csv"
    end=$EPOCHREALTIME
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f\n", (e - s) * 1e3 }' >>"$work/cli.txt"
done
cmp -s "$work/desktop.csv" "$work/cli.csv" || { echo "the desktop's table differs from zandry-measure's" >&2; exit 1; }

# Several runs in one desktop process: the later ones find the heaps grown.
QT_QPA_PLATFORM=$platform "$build/zandry_results_bench" "$image" "$runs" 2>/dev/null >"$work/one.txt"

desktop=$(median <"$work/desktop.txt")
later=$(awk '$1 == "run" && NR > 1 { print $2 }' "$work/one.txt" | median)
settled=$(median <"$work/settled.txt")
settled_later=$(awk '$1 == "run" && NR > 1 { print $4 }' "$work/one.txt" | median)
cli=$(median <"$work/cli.txt")
echo "powder 4096 x 4096, 2000 particles, zandry-measure --all defaults; $runs runs each ($platform)"
printf '%-60s %8s ms\n' "desktop: command to painted table, a fresh process (median)" "$desktop"
printf '%-60s %8s ms\n' "desktop: the same, runs 2.. in one process (median)" "$later"
printf '%-60s %8s ms\n' "desktop: to the table's last paint, a fresh process" "$settled"
printf '%-60s %8s ms\n' "desktop: the same, runs 2.. in one process" "$settled_later"
printf '%-60s %8s ms\n' "zandry-measure --all: start to exit (median)" "$cli"
awk -v d="$desktop" -v l="$later" -v s="$settled" -v t="$settled_later" -v c="$cli" 'BEGIN {
    printf "%-60s %8.2fx\n", "desktop / zandry-measure, first run", d / c
    printf "%-60s %8.2fx\n", "desktop / zandry-measure, later runs", l / c
    printf "%-60s %8.2fx\n", "the same to the last paint, first run", s / c
    printf "%-60s %8.2fx\n", "the same to the last paint, later runs", t / c }'
read -r _ frames paint_median paint_max _ rows _ shown < <(grep '^paint' "$work/one.txt")
printf '%-60s %8s ms\n' "table of $rows rows, $shown shown: one frame painted (median of $frames)" "$paint_median"
printf '%-60s %8s ms\n' "the slowest frame" "$paint_max"
read -r _ outlined select_ms outline_paint_ms < <(grep '^outline' "$work/one.txt")
printf '%-60s %8s ms\n' "every row selected: $outlined contours traced again" "$select_ms"
printf '%-60s %8s ms\n' "the image's window painted with their outlines" "$outline_paint_ms"
echo "tables identical ($(stat -c %s "$work/cli.csv") bytes)"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
