#!/usr/bin/env bash
# --fit auto on generated shapes of known dimension: each method's suggested
# dimension and range, on the one grid and on shifted grids, against the
# truth, as a Markdown table.
#
#   bench/known_shapes.sh [BUILD_DIR] [targets|more|tuning|all]
#
# targets: Koch snowflakes 6-7 in 2048^2 and 4096^2, quadric Koch islands 4
# in 2048^2 and 4096^2 and 3 in 2048^2, a disc and a square turned by 30
# degrees in 2048^2. more: other sizes, levels and angles. tuning: the
# shapes the suggested range's windows and tolerances were chosen on, none
# of them in the other two sets: other sizes and levels, Koch islands whose
# bumps rise at other angles (D = log 4 / log(2 + 2 cos angle)), turned
# quadric islands, discs and squares. all: the three. Environment: LIMITS
# (default 0,0.25,60), SHIFTS (default 4), EXTRA (more options).
# A second table follows: box counting fitted over every window of one
# decade from 2 pixels up, on one grid and on the shifted grids, its mean
# bias, spread (largest minus smallest) and standard deviation.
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

# name truth size, then zandry-samplegen's arguments with @ for the file
targets=(
    "koch-6-2048 1.2619 2048 koch 6 2048 @" "koch-7-2048 1.2619 2048 koch 7 2048 @"
    "koch-6-4096 1.2619 4096 koch 6 4096 @" "koch-7-4096 1.2619 4096 koch 7 4096 @"
    "quadric-4-2048 1.5 2048 quadric 4 2048 @" "quadric-4-4096 1.5 4096 quadric 4 4096 @"
    "quadric-3-2048 1.5 2048 quadric 3 2048 @"
    "disc-2048 1 2048 disc 920 2048 @" "square30-2048 1 2048 square 30 2048 @")
more=(
    "koch-5-3000 1.2619 3000 koch 5 3000 @" "koch-6-3000 1.2619 3000 koch 6 3000 @"
    "koch-7-8192 1.2619 8192 koch 7 8192 @"
    "quadric-4-3000 1.5 3000 quadric 4 3000 @" "quadric-5-6000 1.5 6000 quadric 5 6000 @"
    "disc-1536 1 1536 disc 690 1536 @" "square17-3000 1 3000 square 17 3000 @"
    "square45-2048 1 2048 square 45 2048 @")
tuning=(
    "koch-5-1800 1.2619 1800 koch 5 1800 @" "koch-6-1700 1.2619 1700 koch 6 1700 @"
    "koch-6-2560 1.2619 2560 koch 6 2560 @" "koch-7-3500 1.2619 3500 koch 7 3500 @"
    "koch-7-6000 1.2619 6000 koch 7 6000 @"
    "koch45-6-3000 1.1290 3000 kochangle 45 6 3000 @" "koch50-6-2400 1.1654 2400 kochangle 50 6 2400 @"
    "koch55-6-2800 1.2092 2800 kochangle 55 6 2800 @" "koch65-7-3300 1.3258 3300 kochangle 65 7 3300 @"
    "koch70-6-2200 1.4041 2200 kochangle 70 6 2200 @" "koch70-7-3000 1.4041 3000 kochangle 70 7 3000 @"
    "koch75-7-4000 1.5014 4000 kochangle 75 7 4000 @"
    "quadric-3-1500 1.5 1500 quadric 3 1500 @" "quadric-3-2400-t15 1.5 2400 quadric 3 2400 @ 15"
    "quadric-4-2300-t30 1.5 2300 quadric 4 2300 @ 30" "quadric-4-2600 1.5 2600 quadric 4 2600 @"
    "quadric-4-3200-t45 1.5 3200 quadric 4 3200 @ 45" "quadric-4-3500-t20 1.5 3500 quadric 4 3500 @ 20"
    "quadric-5-4200 1.5 4200 quadric 5 4200 @" "quadric-5-5000-t10 1.5 5000 quadric 5 5000 @ 10"
    "disc-1024 1 1024 disc 420 1024 @" "disc-3000 1 3000 disc 1300 3000 @" "disc-4000 1 4000 disc 1700 4000 @"
    "square5-2200 1 2200 square 5 2200 @" "square10-2500 1 2500 square 10 2500 @"
    "square22-2700 1 2700 square 22 2700 @" "square38-3500 1 3500 square 38 3500 @")
case "$set_" in
targets) shapes=("${targets[@]}") ;;
more) shapes=("${more[@]}") ;;
tuning) shapes=("${tuning[@]}") ;;
all) shapes=("${targets[@]}" "${more[@]}" "${tuning[@]}") ;;
*) echo "known_shapes.sh: the set is targets, more, tuning or all" >&2; exit 2 ;;
esac

echo "zandry-measure --spacing log --limits $limits --fit auto ${EXTRA:-}; shifted: --grid-shifts $shifts"
echo
echo "| shape | truth | hybrid | box counting | box counting, $shifts grids | covering set (2) | covering set, $shifts grids |"
echo "|---|---|---|---|---|---|---|"
for s in "${shapes[@]}"; do
    read -r name truth size gen <<<"$s"
    read -r -a args <<<"${gen//@/$work/$name.bmp}"
    "$samplegen" "${args[@]}"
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

echo
echo "box counting over every window of one decade from 2 px up: mean bias, spread, standard deviation"
echo
echo "| shape | truth | one grid | $shifts grids |"
echo "|---|---|---|---|"
for s in "${shapes[@]}"; do
    read -r name truth size gen <<<"$s"
    python3 - "$work/$name-1.json" "$work/$name-$shifts.json" "$name" "$truth" <<'PY'
import json, math, sys
name, truth = sys.argv[3], float(sys.argv[4])
def windows(path):
    d = json.load(open(path))
    F = d["record"]["nFeret"]
    xs = [math.log(s) for s in d["steps"]]
    ys = [math.log(v) if v else 0.0 for v in d["boxes"]]
    fds = []
    for i in range(len(xs)):
        if math.exp(xs[i]) * F < 2:
            continue
        j = i
        while j < len(xs) and xs[j] - xs[i] < math.log(10) - 1e-9:
            j += 1
        if j == len(xs):
            break
        n = j - i + 1
        mx, my = sum(xs[i:j + 1]) / n, sum(ys[i:j + 1]) / n
        sxy = sum((xs[k] - mx) * (ys[k] - my) for k in range(i, j + 1))
        sxx = sum((xs[k] - mx) ** 2 for k in range(i, j + 1))
        fds.append(-sxy / sxx)
    if not fds:
        return "no window"
    m = sum(fds) / len(fds)
    sd = math.sqrt(sum((f - m) ** 2 for f in fds) / len(fds))
    return f"{m - truth:+.3f}, {max(fds) - min(fds):.3f}, {sd:.3f} ({len(fds)} windows)"
print(f"| {name} | {truth:g} | {windows(sys.argv[1])} | {windows(sys.argv[2])} |")
PY
done
