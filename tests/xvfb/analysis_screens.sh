#!/usr/bin/env bash
# Screenshots of the measuring road on the Koch snowflake of level 7 in
# 4096 x 4096: context menu 105, the attributes dialog, the limits dialog
# (0, 0.6, 5000 typed), the progress display while the run holds the
# thread, and the new graph window. For an Xvfb screen of 1600 x 1000
# without window manager (the scroll bars are dragged at fixed places).
#
#   tests/xvfb/analysis_screens.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$(realpath "$1")
out=$(realpath -m "$2")
mkdir -p "$out"
: "${DISPLAY:?set DISPLAY to an X server}"
"$build/zandry-samplegen" koch 7 4096 "$out/koch7.bmp" >/dev/null

config=$(mktemp -d)
XDG_CONFIG_HOME=$config "$build/zandry" "$out/koch7.bmp" &
app=$!
trap 'kill $app 2>/dev/null || true; rm -rf "$config"' EXIT
sleep 2
shot() { import -window root "$out/$1.png"; }
main=$(xdotool search --name "ZANDRY Windows Application" | head -1)
xdotool windowmove "$main" 0 0 windowsize "$main" 1600 1000
sleep 0.5
# Maximise the image window, then drag both scroll bars into the snowflake.
xdotool mousemove 757 61 click 1
sleep 0.5
xdotool mousemove 311 971 mousedown 1 sleep 0.2 mousemove 500 971 sleep 0.2 mousemove 560 971 mouseup 1
sleep 0.3
xdotool mousemove 1591 200 mousedown 1 sleep 0.2 mousemove 1591 400 sleep 0.2 mousemove 1591 420 mouseup 1
sleep 0.5
shot 0-scrolled
grey=$(convert "$out/0-scrolled.png" -crop 1x1+800+400 -colorspace gray -format '%[fx:int(255*p{0,0})]' info:)
[ "$grey" -gt 128 ] || { echo "the click point 800,400 is not on the particle" >&2; exit 1; }

xdotool mousemove 800 400 click 3
sleep 0.6; shot 1-menu
xdotool key Down Return
sleep 0.3
xdotool click 1
sleep 0.8; shot 2-attributes
xdotool key Return
sleep 0.6
xdotool key Tab type 0.6
xdotool key Tab type 5000
sleep 0.3; shot 3-limits
# The run takes a fraction of a second: shoot while it goes.
(for i in 1 2 3 4 5 6; do import -window root "$out/4-progress-$i.png"; done) &
shooter=$!
sleep 0.05
xdotool key Return
wait $shooter
sleep 1; shot 5-graph
echo "screenshots in $out"
