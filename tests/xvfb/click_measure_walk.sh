#!/usr/bin/env bash
# A user's road to a measurement, with the keyboard and mouse only, on a real
# X display: open the sample, right-click the particle, Down and Return (the
# first item arms), left-click the particle, Return in both dialogs, Ctrl+S,
# type a path, Return. The saved graph file must equal zandry-measure's for
# the same pixel with the default settings.
#
#   tests/xvfb/click_measure_walk.sh BUILD_DIR OUT_DIR [X Y]
#
# Uses $DISPLAY (an Xvfb server without window manager will do), xdotool and
# ImageMagick's import; screenshots of every step are left in OUT_DIR.
set -euo pipefail
build=$(realpath "$1")
out=$(realpath -m "$2")
seed_x=${3:-150}
seed_y=${4:-120}
here=$(dirname "$(realpath "$0")")
image=$(realpath "$here/../../samples/aggregate.bmp")
mkdir -p "$out"
rm -f "$out/desktop.gra" "$out/cli.gra"
: "${DISPLAY:?set DISPLAY to an X server}"

config=$(mktemp -d)
XDG_CONFIG_HOME=$config "$build/zandry" "$image" &
app=$!
trap 'kill $app 2>/dev/null || true; rm -rf "$config"' EXIT
sleep 2

shot() { import -window root "$out/$1.png"; }
shot 0-opened
read -r ox oy < <(python3 "$here/find_image.py" "$image" "$out/0-opened.png")
sx=$((ox + seed_x))
sy=$((oy + seed_y))
echo "image at $ox,$oy on the screen; clicking $sx,$sy (pixel $seed_x,$seed_y)"

xdotool mousemove "$sx" "$sy" click 3
sleep 0.5; shot 1-menu
xdotool key Down Return
sleep 0.3
xdotool mousemove "$sx" "$sy" click 1
sleep 0.7; shot 2-attributes
xdotool key Return
sleep 0.5; shot 3-limits
xdotool key Return
sleep 2; shot 4-graph
xdotool key ctrl+s
sleep 1; shot 5-save-as
xdotool type --delay 20 "$out/desktop.gra"
xdotool key Return
sleep 1; shot 6-saved

"$build/zandry-measure" "$image" --seed "$seed_x,$seed_y" -o "$out/cli.gra" >/dev/null
if cmp "$out/desktop.gra" "$out/cli.gra"; then
    echo "identical: $(stat -c %s "$out/desktop.gra") bytes"
else
    echo "the desktop's graph file differs from zandry-measure's" >&2
    exit 1
fi
