#!/usr/bin/env bash
# A user's road through a graph window on a real X display: a measurement of
# the Koch sample opened, its four pages chosen from the context menu, two
# lines placed on the box counting page by four clicks, saved, reopened with
# its lines, copied into a new graph window (lines and all) and read back by
# another program, shown in
# print preview and printed to a PDF file.
#
#   tests/xvfb/graph_walk.sh BUILD_DIR OUT_DIR [LEVEL SIZE]
#
# Uses $DISPLAY (an Xvfb server without window manager will do, 1600 x 1000
# or larger), xdotool, xclip, ImageMagick and poppler's pdftotext.
# Screenshots of every step are left in OUT_DIR; the script checks the bytes
# (saved file, clipboard) and the PDF's texts, and prints the PDF's figure
# rows for comparison with zandry-measure --fit.
set -euo pipefail
build=$(realpath "$1")
out=$(realpath -m "$2")
level=${3:-7}
size=${4:-4096}
mkdir -p "$out"
: "${DISPLAY:?set DISPLAY to an X server}"

"$build/zandry-samplegen" koch "$level" "$size" "$out/koch.bmp"
"$build/zandry-measure" "$out/koch.bmp" --seed $((size / 2)),$((size / 2)) --limits 0,0.6,5000 \
    -o "$out/graph.gra" >/dev/null
cp "$out/graph.gra" "$out/measured.gra"
rm -f "$out/graph.pdf" "$out/clipboard.bin"

config=$(mktemp -d)
XDG_CONFIG_HOME=$config "$build/zandry" "$out/graph.gra" &
app=$!
trap 'kill $app 2>/dev/null || true; rm -rf "$config"' EXIT
sleep 2

shot() { xdotool mousemove 5 995; sleep 0.5; import -window root "$out/$1.png"; }
# The dialog over the main window: the application's other visible window.
dialog_geometry() {
    local w
    w=$(xdotool search --onlyvisible --class zandry | grep -vx "$main" | tail -1)
    eval "$(xdotool getwindowgeometry --shell "$w")"
}
main=$(xdotool search --name "ZANDRY Windows Application" | head -1)
xdotool windowmove "$main" 0 0 windowsize "$main" 1400 950
sleep 0.5
shot 0-opened

# The frame of the page lies 2 pixels inside the view at the left and top
# and 4 at the right and bottom: find the view from it once the graph
# window fills the main window (a double click on its title bar).
xdotool mousemove 100 61 click --repeat 2 --delay 80 1
sleep 0.7
shot 1-general
read -r vx vy vw vh < <(python3 "$(dirname "$0")/find_page_frame.py" "$out/1-general.png" 0 0 1400 950)
echo "view at $vx,$vy, $vw x $vh"

# Pages by the items' mnemonics: Hybrid, Box counting, Covering set.
cx=$((vx + vw / 2))
cy=$((vy + vh / 3))
page() { xdotool mousemove "$cx" "$cy" click 3; sleep 0.4; xdotool key "$1"; sleep 0.8; }
# In the open editor choose "2 lines" (its first row, right) and OK (the middle
# row, left; Suggest is the row below), then place both lines by four clicks.
place_two_lines() {
    xdotool mousemove $((X + WIDTH * 3 / 4)) $((Y + HEIGHT / 6)) click 1
    sleep 0.2
    xdotool mousemove $((X + WIDTH * 27 / 100)) $((Y + HEIGHT / 2)) click 1
    sleep 0.4
    for f in 286 643 679 893; do
        xdotool mousemove $((vx + vw * f / 1000)) $((vy + vh * 2 / 3)) click 1
        sleep 0.6
    done
}
page h; shot 2-hybrid
page b; shot 3-box-counting
page c; shot 4-covering-set
page b

# The editor opens centred on the cursor: "2 lines" in its right column,
# OK at the left of its middle row.
page e
dialog_geometry
shot 5-editor
place_two_lines
shot 6-two-lines

xdotool key ctrl+s
sleep 1
# Two lines on page 2; every end in the line-ends block after the arrays.
python3 - "$out/measured.gra" "$out/graph.gra" <<'EOF'
import struct, sys, zlib
a, b = open(sys.argv[1], 'rb').read(), open(sys.argv[2], 'rb').read()
lines = struct.unpack_from('<4i', b, 48)
assert len(b) == len(a) + 80 and a[74:] == b[74:len(a)], 'arrays changed by the save'
assert lines == (0, 0, 2, 0), lines
block = b[len(a):]
assert block[:4] == b'ZFIT' and struct.unpack_from('<2I', block, 4) == (1, 64), block[:12]
assert struct.unpack_from('<I', block, 76)[0] == zlib.crc32(block[:76]), 'checksum'
ends = struct.unpack_from('<16i', block, 12)
page2 = (ends[2], ends[6], ends[10], ends[14])
assert all(e >= 0 for e in page2), page2
print('saved: nLines', lines, 'page 2 lines: steps %d-%d and %d-%d' % page2)
EOF

# Reopen from the recent-file list: File, Close, then File, 1.
xdotool key alt+f; sleep 0.4; xdotool key c; sleep 0.7
xdotool key alt+f; sleep 0.4; xdotool key 1; sleep 1.5
shot 7-reopened
xdotool mousemove 100 61 click --repeat 2 --delay 80 1
sleep 0.5
page b; shot 8-reopened-box-counting

xdotool key ctrl+c; sleep 0.5
xclip -selection clipboard -t VuRaver -o >"$out/clipboard.bin"
cmp "$out/clipboard.bin" "$out/graph.gra"
echo "clipboard: the file's $(stat -c %s "$out/graph.gra") bytes"

# A new graph window (the second kind in File New) and Paste.
xdotool key ctrl+n; sleep 0.7; xdotool key Down Return; sleep 0.7
xdotool key ctrl+v; sleep 1
shot 9-pasted
xdotool mousemove 100 61 click --repeat 2 --delay 80 1
sleep 0.5
# The pasted graph has the two lines without placing them again.
page b; shot 10-pasted-two-lines

# Print preview (File, Print Preview), then File, Print to a PDF file.
xdotool key alt+f; sleep 0.4; xdotool key v; sleep 2
shot 11-preview
xdotool key Escape; sleep 0.5
# Without a window manager the keyboard comes back with a click (no pick is on).
xdotool mousemove "$cx" "$cy" click 1; sleep 0.3
xdotool key alt+f; sleep 0.4; xdotool key p; sleep 1.5
shot 12-print-dialog
dialog_geometry
# The output file's field: the last row of the printer group.
xdotool mousemove $((X + WIDTH * 56 / 100)) $((Y + HEIGHT * 64 / 100)) click --repeat 3 1
xdotool key ctrl+a
xdotool type --delay 20 "$out/graph.pdf"
xdotool key Return
sleep 2
pdftotext "$out/graph.pdf" - | tr -s '\n' >"$out/graph.txt"
for text in "Number vs Step" "LINE 1" "LINE 2" "FD = "; do
    grep -q "$text" "$out/graph.txt" || { echo "the PDF lacks \"$text\"" >&2; exit 1; }
done
echo "PDF figure rows:"
grep -E "^(FD|R|Y) = " "$out/graph.txt"
