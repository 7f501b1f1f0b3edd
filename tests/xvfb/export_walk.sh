#!/usr/bin/env bash
# Results out of a graph window on a real X display, as a user takes them:
# a measurement of the Koch sample with two fitted lines opened, Edit Copy,
# and the clipboard read back by another program in each of its formats
# (the graph block, image/png, image/svg+xml, text/plain); then File Export
# to SVG, PNG, PDF and CSV through the file dialog, and the local-dimension
# page to PDF, and its print preview. Every file is checked (the table against zandry-measure's
# --format csv for the same graph, the pictures for the page and the line
# below it) and screenshots of every step are left for looking at.
#
#   tests/xvfb/export_walk.sh BUILD_DIR OUT_DIR
#
# Runs on an Xvfb screen of its own, with openbox when it is installed.
# Needs Xvfb, xdotool, xclip, ImageMagick, poppler's pdftotext and python3.
set -euo pipefail
build=$(realpath "$1")
out=$(realpath -m "$2")
mkdir -p "$out"
rm -f "$out"/export.* "$out"/local.pdf "$out"/clip.*
work=$(mktemp -d)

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

"$build/zandry-samplegen" koch 5 600 "$out/koch.bmp"
"$build/zandry-measure" "$out/koch.bmp" --seed 300,300 --limits 0,0.5,60 --fit 2:25 --fit 28:55 \
    -o "$out/graph.gra" >/dev/null
"$build/zandry-measure" "$out/koch.bmp" --seed 300,300 --limits 0,0.5,60 --fit 2:25 --fit 28:55 \
    --format csv >"$out/measure.csv"

XDG_CONFIG_HOME=$work "$build/zandry" "$out/graph.gra" &
pids+=($!)
sleep 2
main=$(xdotool search --name "ZANDRY Windows Application" | head -1)
xdotool windowmove "$main" 0 0 windowsize "$main" 1400 950
sleep 0.8
shot() { xdotool mousemove 1590 990; sleep 0.4; import -window root "$out/$1.png"; }
# The graph window opens at the top left of the window area: its middle
# is on the page.
eval "$(xdotool getwindowgeometry --shell "$main")"
px=$((X + 360))
py=$((Y + 330))
page() { xdotool mousemove "$px" "$py" click 3; sleep 0.5; xdotool key "$1"; sleep 0.8; }
shot 0-opened
page b
shot 1-box-counting

# Edit Copy, then what another program finds on the clipboard.
xdotool key ctrl+c
sleep 0.8
xclip -selection clipboard -t TARGETS -o >"$out/clip.targets"
echo "clipboard targets: $(tr '\n' ' ' <"$out/clip.targets")"
for t in VuRaver image/png image/svg+xml text/plain; do
    grep -qx "$t" "$out/clip.targets" || { echo "the clipboard lacks $t" >&2; exit 1; }
done
xclip -selection clipboard -t VuRaver -o >"$out/clip.gra"
cmp "$out/clip.gra" "$out/graph.gra"
xclip -selection clipboard -t image/png -o >"$out/clip.png"
xclip -selection clipboard -t image/svg+xml -o >"$out/clip.svg"
xclip -selection clipboard -t text/plain -o >"$out/clip.txt"
echo "clipboard png: $(identify -format '%w x %h' "$out/clip.png")"
# The text is the command line's table, tab-separated.
tr '\t' ',' <"$out/clip.txt" | cmp - "$out/measure.csv"
echo "clipboard text: $(wc -l <"$out/clip.txt") lines, the table of zandry-measure --format csv"
convert "$out/clip.svg" "$out/clip-svg.png" 2>/dev/null || true

# File Export by the menu's keys; the dialog's name field takes the path.
export_as() {
    xdotool key alt+f
    sleep 0.4
    xdotool key e
    sleep 1.2
    shot "$2"
    xdotool key ctrl+a
    xdotool type --delay 10 "$out/$1"
    xdotool key Return
    sleep 1.5
    [ -s "$out/$1" ] || { echo "$1 was not written" >&2; exit 1; }
}
export_as export.svg 2-export-dialog
export_as export.png 3-export-png
export_as export.pdf 4-export-pdf
export_as export.csv 5-export-csv
page l
shot 6-local-dimensions
export_as local.pdf 7-export-local

# Print preview of the page shown: the sheet with its footer below the page.
xdotool key alt+f; sleep 0.4; xdotool key v; sleep 2.5
shot 8-preview
xdotool key Escape; sleep 0.6

cmp "$out/export.csv" "$out/measure.csv"
echo "export.csv: the table of zandry-measure --format csv"
python3 - "$out" <<'EOF'
import sys, xml.etree.ElementTree as ET
out = sys.argv[1]
ns = '{http://www.w3.org/2000/svg}'
for name in ('export.svg', 'clip.svg'):
    root = ET.parse(out + '/' + name).getroot()
    texts = [t.text for t in root.iter(ns + 'text')]
    assert 'Number vs Step' in texts, texts[:5]
    footer = [t for t in texts if t and 'Feret d.' in t and '|' in t]
    # The exported sheet says what it shows; the copied page is the page alone.
    assert bool(footer) == (name == 'export.svg'), (name, footer)
    print('%s: %s x %s, %d texts%s' % (name, root.get('width'), root.get('height'), len(texts),
                                       ', footer "%s"' % footer[0] if footer else ''))
EOF
echo "export.png: $(identify -format '%w x %h' "$out/export.png")"
for pdf in export local; do
    pdftotext -layout "$out/$pdf.pdf" "$out/$pdf.txt"
    grep -q "Feret d., 60 steps" "$out/$pdf.txt" || { echo "$pdf.pdf lacks its footer" >&2; exit 1; }
done
grep -q "Number vs Step" "$out/export.txt"
grep -q "Local dimension vs Step" "$out/local.txt"
echo "export.pdf footer: $(grep 'Feret d.' "$out/export.txt" | sed 's/^ *//')"
pdftoppm -r 60 -png -singlefile "$out/export.pdf" "$out/export-pdf" 2>/dev/null || true
pdftoppm -r 60 -png -singlefile "$out/local.pdf" "$out/local-pdf" 2>/dev/null || true
shot 9-done
echo "screenshots and files in $out"
