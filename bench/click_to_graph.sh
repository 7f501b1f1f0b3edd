#!/usr/bin/env bash
# Time from the click on a particle to the painted graph window in the
# desktop, against zandry-measure on the same case, in one run: the Koch
# snowflake of level 7 in 4096 x 4096, limits 0, 0.6, 5000, all methods.
# Both write their graph file, which must be identical.
#
#   bench/click_to_graph.sh [BUILD_DIR] [RUNS]
#
# With $DISPLAY set the desktop runs on that X server (xcb), else offscreen.
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

image=$work/koch7.bmp
"$build/zandry-samplegen" koch 7 4096 "$image" >/dev/null
seed_x=2048
seed_y=2048
platform=offscreen
[ -n "${DISPLAY:-}" ] && platform=xcb

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

QT_QPA_PLATFORM=$platform "$build/zandry_click_bench" "$image" "$seed_x" "$seed_y" 0 0.6 5000 "$runs" \
    "$work/desktop.gra" 2>/dev/null >"$work/desktop.txt"

: >"$work/cli.txt"
for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$build/zandry-measure" "$image" --seed "$seed_x,$seed_y" --limits 0,0.6,5000 -o "$work/cli.gra" >/dev/null
    end=$(date +%s%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f\n", (e - s) / 1e6 }' >>"$work/cli.txt"
done

cmp -s "$work/desktop.gra" "$work/cli.gra" || { echo "the desktop's graph file differs from zandry-measure's" >&2; exit 1; }

echo "Koch level 7, 4096 x 4096, seed $seed_x,$seed_y, limits 0, 0.6, 5000, all methods; $runs runs ($platform)"
printf '%-52s %10s ms\n' "desktop: click to painted graph window (median)" "$(cut -d' ' -f1 "$work/desktop.txt" | median)"
printf '%-52s %10s ms\n' "core alone in the desktop process (median)" "$(cut -d' ' -f2 "$work/desktop.txt" | median)"
printf '%-52s %10s ms\n' "desktop: click handled, before the graph paints" "$(cut -d' ' -f3 "$work/desktop.txt" | median)"
printf '%-52s %10s ms\n' "zandry-measure: load, measure, write (median)" "$(median <"$work/cli.txt")"
echo "per run (desktop core handled):"; sed 's/^/  /' "$work/desktop.txt"
echo "per run (zandry-measure):"; sed 's/^/  /' "$work/cli.txt"
echo "graph files identical ($(stat -c %s "$work/cli.gra") bytes)"
