#!/usr/bin/env bash
# "Analysis of all particles" as a user runs it on a real X display with a
# window manager: a 40-particle powder opened, the image's menu, "a" (the
# item's mnemonic), Return in the attributes and the limits dialogs; the
# results table and the image tiled; the table sorted by size (a click on
# the "pixels" header, twice: largest first); the three largest selected
# (outlined in the image); the largest double-clicked (its graph opens).
# The graph and the table are saved and compared with zandry-measure's
# --seed and --all --format csv.
#
#   tests/xvfb/all_particles_walk.sh BUILD_DIR OUT_DIR
#
# Uses $DISPLAY (Xvfb 1600 x 1000 with openbox), xdotool and ImageMagick;
# screenshots of every step are left in OUT_DIR.
set -euo pipefail
build=$(realpath "$1")
out=$(realpath -m "$2")
here=$(dirname "$(realpath "$0")")
mkdir -p "$out"
rm -f "$out/graph.gra" "$out/results.csv"
: "${DISPLAY:?set DISPLAY to an X server}"

image=$out/powder.bmp
"$build/zandry-samplegen" powder 40 600 5 "$image"
config=$(mktemp -d)
XDG_CONFIG_HOME=$config "$build/zandry" "$image" &
app=$!
trap 'kill $app 2>/dev/null || true; rm -rf "$config"' EXIT
sleep 2

shot() { sleep 0.5; import -window root "$out/$1.png"; }
main=$(xdotool search --name "ZANDRY Windows Application" | head -1)
xdotool windowmove "$main" 0 0 windowsize "$main" 1400 950
shot 0-opened
read -r ox oy < <(python3 "$here/find_image.py" "$image" "$out/0-opened.png")
echo "image at $ox,$oy on the screen"

xdotool mousemove $((ox + 200)) $((oy + 220)) click 3
shot 1-menu
xdotool key a
shot 2-attributes
xdotool key Return
shot 3-limits
xdotool key Return
sleep 1.5
shot 4-results
# Window, Tile: the table at the left, the image at the right.
xdotool key alt+w; sleep 0.4; xdotool key t
shot 5-tiled
read -r hy edges < <(python3 "$here/find_header_sections.py" "$out/5-tiled.png" 0 70 690 900)
read -ra e <<<"$edges"
# The edges: the frame, the row numbers, then each column's right edge;
# "pixels" is the ninth column.
px=$(((e[9] + e[10]) / 2))
echo "header at y $hy; the pixels column from ${e[9]} to ${e[10]}"
xdotool mousemove "$px" "$hy" click 1; sleep 0.4; xdotool click 1
shot 6-sorted-largest-first
row1=$((hy + 20))
xdotool mousemove 300 "$row1" click 1
sleep 0.3
xdotool keydown shift mousemove 300 $((row1 + 40)) click 1 keyup shift
shot 7-three-selected-outlined
# The user guide's picture (res/help/guide-all-particles.png) is this step.
convert "$out/7-three-selected-outlined.png" -crop 1400x940+0+0 +repage -resize 820x "$out/guide-all-particles.png"
xdotool mousemove 300 "$row1" click --repeat 2 --delay 80 1
sleep 1
shot 8-graph

xdotool key ctrl+s; sleep 1
xdotool type --delay 20 "$out/graph.gra"; xdotool key Return
shot 9-graph-saved
# Back to the table (its rows below the graph window), and save it.
xdotool mousemove 300 880 click 1; sleep 0.5
xdotool key ctrl+s; sleep 1
xdotool type --delay 20 "$out/results.csv"; xdotool key Return
shot 10-table-saved

"$build/zandry-measure" "$image" --all --format csv >"$out/cli.csv"
cmp "$out/results.csv" "$out/cli.csv"
echo "table identical to zandry-measure --all: $(($(wc -l <"$out/cli.csv") - 1)) rows"
# The largest particle's seed, from the table.
seed=$(awk -F, 'NR > 1 && $9 > max { max = $9; s = $3 "," $4 } END { print s }' "$out/cli.csv")
"$build/zandry-measure" "$image" --seed "$seed" -o "$out/cli.gra" >/dev/null
cmp "$out/graph.gra" "$out/cli.gra"
echo "the double-clicked row's graph identical to zandry-measure --seed $seed ($(stat -c %s "$out/cli.gra") bytes)"
