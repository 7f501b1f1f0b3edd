#!/usr/bin/env bash
# --fit auto on generated shapes of known dimension: each method's suggested
# dimension and range, on the one grid and on shifted grids, against the
# truth, as a Markdown table.
#
#   bench/known_shapes.sh [BUILD_DIR] [targets|more|all]
#
# targets: Koch snowflakes 6-7 in 2048^2 and 4096^2, quadric Koch islands 4
# in 2048^2 and 4096^2 and 3 in 2048^2, a disc and a square turned by 30
# degrees in 2048^2. more: other sizes, levels and angles. Environment:
# LIMITS (default 0,0.25,60), SHIFTS (default 4), EXTRA (more options).
set -euo pipefail
build="${1:-build}"
set_="${2:-targets}"
measure="$build/zandry-measure"
samplegen="$build/zandry-samplegen"
[ -x "$measure" ] && [ -x "$samplegen" ] || { echo "build $measure and $samplegen first" >&2; exit 2; }
command -v python3 >/dev/null || { echo "needs python3" >&2; exit 2; }
limits="${LIMITS:-0,0.25,60}"
shifts="${SHIFTS:-4}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# name kind arg size truth
targets=(
    "koch-6-2048 koch 6 2048 1.2619" "koch-7-2048 koch 7 2048 1.2619"
    "koch-6-4096 koch 6 4096 1.2619" "koch-7-4096 koch 7 4096 1.2619"
    "quadric-4-2048 quadric 4 2048 1.5" "quadric-4-4096 quadric 4 4096 1.5"
    "quadric-3-2048 quadric 3 2048 1.5"
    "disc-2048 disc 920 2048 1" "square30-2048 square 30 2048 1")
more=(
    "koch-5-3000 koch 5 3000 1.2619" "koch-6-3000 koch 6 3000 1.2619" "koch-7-8192 koch 7 8192 1.2619"
    "quadric-4-3000 quadric 4 3000 1.5" "quadric-5-6000 quadric 5 6000 1.5"
    "disc-1536 disc 690 1536 1" "square17-3000 square 17 3000 1" "square45-2048 square 45 2048 1")
case "$set_" in
targets) shapes=("${targets[@]}") ;;
more) shapes=("${more[@]}") ;;
all) shapes=("${targets[@]}" "${more[@]}") ;;
*) echo "known_shapes.sh: the set is targets, more or all" >&2; exit 2 ;;
esac

echo "zandry-measure --spacing log --limits $limits --fit auto ${EXTRA:-}; shifted: --grid-shifts $shifts"
echo
echo "| shape | truth | hybrid | box counting | box counting, $shifts grids | covering set (2) | covering set, $shifts grids |"
echo "|---|---|---|---|---|---|---|"
for s in "${shapes[@]}"; do
    read -r name kind arg size truth <<<"$s"
    "$samplegen" "$kind" "$arg" "$size" "$work/$name.bmp"
    c=$((size / 2))
    for g in 1 "$shifts"; do
        # shellcheck disable=SC2086
        "$measure" "$work/$name.bmp" --seed "$c,$c" --spacing log --limits "$limits" --fit auto \
            --grid-shifts "$g" --format json ${EXTRA:-} >"$work/$name-$g.json"
    done
    python3 - "$work/$name-1.json" "$work/$name-$shifts.json" "$name" "$truth" <<'PY'
import json, sys
one, shifted = (json.load(open(p))["suggested"] for p in sys.argv[1:3])
name, truth = sys.argv[3], float(sys.argv[4])
def cell(s, t):
    if s["fd"] is None:
        return "no scaling range"
    return f'{s["fd"]:.3f} ({s["fd"] - t:+.3f}), {s["fromPx"]:.0f}–{s["toPx"]:.0f} px'
print(f'| {name} | {truth:g} | {cell(one["hybrid"], truth)} | {cell(one["box"], truth)} | '
      f'{cell(shifted["box"], truth)} | {cell(one["mass"], 2)} | {cell(shifted["mass"], 2)} |')
PY
done
