#!/usr/bin/env bash
# Peak memory and time of zandry-measure on each kind of decompression bomb
# (files that declare far more pixels than they hold), with GNU time:
#   bench/bombs.sh BUILD_DIR [BOMB_DIR]
# BOMB_DIR (default /tmp/zandry-bombs) is filled by
# tests/fixtures/make_bombs.py --full. The contour case runs under a 6 GB
# address-space cap, so that a build without the contour bound stops there.
set -uo pipefail
build="${1:?usage: bench/bombs.sh BUILD_DIR [BOMB_DIR]}"
bombs="${2:-/tmp/zandry-bombs}"
here="$(cd "$(dirname "$0")/.." && pwd)"
[ -f "$bombs/bomb_16384_grey.png" ] || python3 "$here/tests/fixtures/make_bombs.py" --full "$bombs"
measure="$build/zandry-measure"
copies="$bombs/copies"
mkdir -p "$copies"
for i in $(seq 1 16); do
  cp "$bombs/bomb_rle8_20000.bmp" "$copies/rle8_20000_$i.bmp"
  cp "$bombs/bomb_16384.gif" "$copies/gif_$i.gif"
done

run() { # name, then the arguments
  local name="$1"; shift
  local log; log="$(mktemp)"
  /usr/bin/time -v "$measure" "$@" >/dev/null 2>"$log"
  local status=$?
  local peak secs why
  peak="$(awk -F': ' '/Maximum resident set size/ {printf "%.1f MB", $2 / 1024}' "$log")"
  secs="$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$log")"
  why="$(grep -m1 '^zandry-measure:' "$log" | cut -c1-110)"
  printf '| %s | %s | %s | %s | %s |\n' "$name" "$status" "$secs" "$peak" "${why:-}"
  rm -f "$log"
}

echo "| case | exit | wall time | peak memory | first message |"
echo "|---|---|---|---|---|"
run "RLE8 46340², --seed" "$bombs/bomb_rle8_46340.bmp" --seed 0,0 --methods none
run "RLE8 46340², --all" "$bombs/bomb_rle8_46340.bmp" --all --particle 0
(ulimit -v 6000000; run "RLE8 one row of 2147483584, --seed (6 GB cap)" "$bombs/bomb_rle8_row.bmp" --seed 0,0 --methods none)
if "$measure" --help | grep -q -- --max-pixels; then
  # Let in by the limit: the contour walk's own bound stops it.
  (ulimit -v 6000000; run "RLE8 one row, --seed --max-pixels 2147483584 (6 GB cap)" "$bombs/bomb_rle8_row.bmp" --seed 0,0 --methods none --max-pixels 2147483584)
fi
run "16 × RLE8 20000², --all -j 8" "$copies"/rle8_20000_*.bmp --all -j 8
run "16 × RLE8 20000², --all -j 8 --particle 0 (each one particle)" "$copies"/rle8_20000_*.bmp --all -j 8 --particle 0
run "GIF 16384 × 16383, --seed" "$bombs/bomb_16384.gif" --seed 0,0 --methods none
run "PNG 16384 × 16383 RGB, --seed" "$bombs/bomb_16384_rgb.png" --seed 0,0 --methods none
run "TIFF 16384 × 16383 RGB, --seed" "$bombs/bomb_16384_rgb.tif" --seed 0,0 --methods none
run "16 × GIF, --all -j 8" "$copies"/gif_*.gif --all -j 8
# Within the budget: what an import holds while it is decoded.
run "PNG 16384 × 16383 grey, --seed" "$bombs/bomb_16384_grey.png" --seed 0,0 --methods none
if "$measure" --help | grep -q -- --max-pixels; then
  run "PNG 16384 × 16383 RGB, --seed --max-pixels 2147483648" "$bombs/bomb_16384_rgb.png" --seed 0,0 --methods none --max-pixels 2147483648
  run "16 × GIF, --all -j 8 --max-pixels 2147483648" "$copies"/gif_*.gif --all -j 8 --max-pixels 2147483648
fi

# The desktop opening each kind, offscreen: it then waits at its message box
# (or shows the image), so it is stopped after 12 s and only the peak counts.
if [ -x "$build/zandry" ]; then
  echo
  echo "| desktop opens | peak memory |"
  echo "|---|---|"
  profile="$(mktemp -d)"
  for f in bomb_rle8_46340.bmp bomb_16384.gif bomb_16384_rgb.png; do
    peak="$(HOME="$profile" XDG_CONFIG_HOME="$profile" QT_QPA_PLATFORM=offscreen \
      /usr/bin/time -f '%M' timeout 12 "$build/zandry" "$bombs/$f" 2>&1 >/dev/null | tail -n 1)"
    printf '| %s | %.1f MB |\n' "$f" "$(echo "$peak / 1024" | bc -l)"
  done
  rm -rf "$profile"
fi
