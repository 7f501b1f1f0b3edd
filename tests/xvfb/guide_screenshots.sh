#!/usr/bin/env bash
# The user's guide's screenshots, taken from the real program on its own
# Xvfb screen (with openbox when it is installed): the aggregate sample with
# its analysis menu open, the attributes and limits dialogs, then the new
# graph window's general page, the box counting page with two lines placed
# by four clicks, and the local-dimension page. Each is cropped to its window
# and reduced to a few colours so that the guide stays small.
#
#   tests/xvfb/guide_screenshots.sh BUILD_DIR OUT_DIR
#
# Needs Xvfb, xdotool and ImageMagick; OUT_DIR gets the PNG files named as
# res/help expects them (copy them there to update the guide).
set -euo pipefail
build=$(realpath "$1")
out=$(realpath -m "$2")
here=$(dirname "$(realpath "$0")")
image=$(realpath "$here/../../samples/aggregate.bmp")
mkdir -p "$out"
work=$(mktemp -d)

# A display of our own: the first free number from 90 on.
n=90
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=":$n"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
fi

XDG_CONFIG_HOME=$work "$build/zandry" "$image" &
pids+=($!)
sleep 2
main=$(xdotool search --name "ZANDRY Windows Application" | head -1)
xdotool windowmove "$main" 0 0 windowsize "$main" 600 440
sleep 0.8

# Geometry of a window on the screen (its client area): xwininfo gives the
# absolute corner also when a window manager has reparented the window.
geometry() {
    local info
    info=$(xwininfo -id "$1")
    X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    WIDTH=$(sed -n 's/.*Width: *//p' <<<"$info")
    HEIGHT=$(sed -n 's/.*Height: *//p' <<<"$info")
}
# The dialog over the main window: the application's other visible window.
dialog() { xdotool search --onlyvisible --class zandry | grep -vx "$main" | tail -1; }
# A shot of the whole screen cropped to a window, in few colours.
shot() {
    geometry "$2"
    import -window root "$work/screen.png"
    convert "$work/screen.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage \
        -dither None -colors "${3:-32}" -strip "PNG8:$out/$1.png"
    echo "$1.png: ${WIDTH}x${HEIGHT}, $(stat -c %s "$out/$1.png") bytes"
}

import -window root "$work/opened.png"
read -r ox oy < <(python3 "$here/find_image.py" "$image" "$work/opened.png")
sx=$((ox + 150))
sy=$((oy + 120))
xdotool mousemove "$sx" "$sy" click 3
sleep 0.6
# The menu is a window of its own: shoot the main window and the menu
# together by widening the crop to the menu's far corner.
geometry "$main"
mx=$X my=$Y mw=$WIDTH mh=$HEIGHT
import -window root "$work/screen.png"
convert "$work/screen.png" -crop "${mw}x${mh}+${mx}+${my}" +repage -dither None -colors 32 -strip \
    "PNG8:$out/guide-analysis-menu.png"
echo "guide-analysis-menu.png: ${mw}x${mh}, $(stat -c %s "$out/guide-analysis-menu.png") bytes"
xdotool key Down Return
sleep 0.3
xdotool mousemove "$sx" "$sy" click 1
sleep 0.8
shot guide-attributes "$(dialog)"
xdotool key Return
sleep 0.6
shot guide-limits "$(dialog)"
xdotool key Return
sleep 2

# The graph window, maximised inside a larger main window.
xdotool windowsize "$main" 820 580
sleep 0.6
geometry "$main"
mx=$X my=$Y
xdotool mousemove $((mx + 100)) $((my + 61)) click --repeat 2 --delay 80 1
sleep 0.8
xdotool mousemove $((mx + 5)) $((my + 575))
sleep 0.4
shot guide-general "$main" 48

# Find the page's frame (2 pixels inside the view at the left and top, 4 at
# the right and bottom) to click on the plot.
geometry "$main"
import -window root "$work/screen.png"
read -r vx vy vw vh < <(python3 "$(dirname "$0")/find_page_frame.py" "$work/screen.png" "$X" "$Y" "$WIDTH" "$HEIGHT")
cx=$((vx + vw / 2))
cy=$((vy + vh / 3))
page() { xdotool mousemove "$cx" "$cy" click 3; sleep 0.4; xdotool key "$1"; sleep 0.8; }

# Box counting, then the editor: "2 lines" (right of its first row), OK
# (left of its second row), and the four ends on the plot.
page b
page e
geometry "$(dialog)"
xdotool mousemove $((X + WIDTH * 3 / 4)) $((Y + HEIGHT / 6)) click 1
sleep 0.2
xdotool mousemove $((X + WIDTH / 4)) $((Y + HEIGHT / 2)) click 1
sleep 0.4
for f in 150 480 560 900; do
    xdotool mousemove $((vx + vw * f / 1000)) $((vy + vh * 2 / 3)) click 1
    sleep 0.6
done
xdotool mousemove $((mx + 5)) $((my + 575))
sleep 0.4
shot guide-two-lines "$main" 48
page l
xdotool mousemove $((mx + 5)) $((my + 575))
sleep 0.4
shot guide-local-dimensions "$main" 48
