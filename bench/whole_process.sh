#!/usr/bin/env bash
# Whole-process timing of zandry-measure: a landed build (a fixed commit,
# built once into a cache) against this tree's build, side by side in one
# run. Medians of several runs (hyperfine), peak memory from /usr/bin/time,
# and the two graph files compared byte for byte.
#
#   bench/whole_process.sh [quick|full|series]
#     quick   Koch level 7 in 4096^2 (default)
#     full    quick plus the disc of radius 4000 in 8800^2
#     series  the new build only, Koch 7 and discs from 1024^2 to 8192^2,
#             for the cost model in bench/README.md
#
# Environment: ZANDRY_BASE (commit of the landed build, default 0abeb8c),
# ZANDRY_NEW (the new zandry-measure, default build/zandry-measure),
# ZANDRY_BENCH_CACHE (default ~/.cache/zandry-bench), RUNS (default 10).
set -euo pipefail

mode=${1:-quick}
repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
base=$(git -C "$repo" rev-parse --short "${ZANDRY_BASE:-0abeb8c}")
new=${ZANDRY_NEW:-$repo/build/zandry-measure}
cache=${ZANDRY_BENCH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zandry-bench}
runs=${RUNS:-10}
cores=$(nproc)

for tool in hyperfine jq bc /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "whole_process.sh: $tool is missing" >&2; exit 2; }
done
[[ -x $new ]] || { echo "whole_process.sh: no $new (build the release preset first)" >&2; exit 2; }

# The landed build: sources of the commit, the command-line tools only.
# shellcheck source=bench/landed_build.sh
source "$repo/bench/landed_build.sh"
landed_build "$repo" "$base" "$cache"

images=$cache/images
mkdir -p "$images"
image() { # kind arg size -> path, generated once
    local path=$images/$1-$2-$3.bmp
    [[ -f $path ]] || "$samplegen" "$1" "$2" "$3" "$path"
    echo "$path"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

# Peak resident set in kB, median over `runs` runs of the command.
peak_kb() {
    for ((i = 0; i < runs; ++i)); do
        /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null 2>&1
        cat "$work/rss"
    done | median
}

# Does this build understand -j (the landed one does not)?
threads_flag() { "$1" --help | grep -q -- '^  -j ' && echo yes || echo no; }

printf '# %s, load %s\n' "$(date -u +%FT%TZ)" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '# landed %s, new %s, %d cores, %d runs each\n' "$base" "$new" "$cores" "$runs"

# One case: name, image, seed, then the builds to compare as label=command.
compare() {
    local name=$1 img=$2 seed=$3
    shift 3
    local px
    px=$(stat -c %s "$img")
    local args=("$img" --seed "$seed" --limits 0,0.6,5000)
    local hf=(hyperfine -N --warmup 2 --runs "$runs" --export-json "$work/t.json" --style none)
    local labels=() ref=""
    for entry in "$@"; do
        local label=${entry%%=*} cmd=${entry#*=}
        labels+=("$label")
        hf+=(-n "$label" "$cmd ${args[*]} -o $work/$label.gra")
    done
    "${hf[@]}" >/dev/null 2>&1
    printf '\n## %s (%s bytes of file)\n' "$name" "$px"
    printf '%-14s %10s %10s %12s %10s  %s\n' build median_s min_s peak_MB B/pixel graph
    local k=0
    for entry in "$@"; do
        local label=${entry%%=*} cmd=${entry#*=}
        local med min kb same
        med=$(jq -r ".results[$k].median" "$work/t.json")
        min=$(jq -r ".results[$k].min" "$work/t.json")
        # shellcheck disable=SC2086
        kb=$(peak_kb $cmd "${args[@]}")
        if [[ -z $ref ]]; then
            ref=$work/$label.gra
            same=reference
        elif cmp -s "$ref" "$work/$label.gra"; then
            same=identical
        else
            same=DIFFERENT
        fi
        printf '%-14s %10.4f %10.4f %12.1f %10.2f  %s\n' "$label" "$med" "$min" "$(echo "$kb/1024" | bc -l)" \
            "$(echo "$kb*1024/($px-1078)" | bc -l)" "$same"
        k=$((k + 1))
    done
}

builds() { # the labelled commands for one case
    local out=("landed=$landed")
    if [[ $(threads_flag "$new") == yes ]]; then
        out+=("new-1thread=$new -j 1" "new-${cores}threads=$new -j $cores")
    else
        out+=("new=$new")
    fi
    printf '%s\n' "${out[@]}"
}
mapfile -t B < <(builds)

case $mode in
quick | full)
    compare "Koch level 7 in 4096^2, limits 0,0.6,5000, all methods, area on" "$(image koch 7 4096)" 2048,2048 "${B[@]}"
    if [[ $mode == full ]]; then
        compare "disc of radius 4000 in 8800^2, limits 0,0.6,5000, all methods, area on" "$(image disc 4000 8800)" \
            4400,4400 "${B[@]}"
    fi
    ;;
series)
    # One line per case: what the particle is (image pixels, box pixels,
    # contour points, steps) and what it costs, one thread and every core.
    row() { # name img seed limits [options...]
        local name=$1 img=$2 seed=$3 limits=$4 rec
        shift 4
        rec=$("$new" "$img" --seed "$seed" --limits "$limits" "$@" --format json | jq -r \
            '.record | "\(.nContourPts) \(.nSteps) \((.nWidth + 1) * (.nHeight + 1)) \(.lParticlePts)"')
        local args=("$img" --seed "$seed" --limits "$limits" "$@" -o "$work/s.gra")
        hyperfine -N --warmup 1 --runs "$runs" --export-json "$work/s.json" --style none \
            -n one "$new -j 1 ${args[*]}" -n all "$new -j $cores ${args[*]}" >/dev/null 2>&1
        local px
        px=$(($(stat -c %s "$img") - 1078))
        # shellcheck disable=SC2086
        printf '%-22s %10d %8d %6d %10d %10d %9.4f %9.4f %8.1f %8.1f\n' "$name" "$px" $rec \
            "$(jq -r '.results[0].median' "$work/s.json")" "$(jq -r '.results[1].median' "$work/s.json")" \
            "$(echo "$(peak_kb "$new" -j 1 "${args[@]}")/1024" | bc -l)" \
            "$(echo "$(peak_kb "$new" -j "$cores" "${args[@]}")/1024" | bc -l)"
    }
    printf '\n%-22s %10s %8s %6s %10s %10s %9s %9s %8s %8s\n' case image_px contour steps box_px area_px \
        t1_s tall_s MB_1 MB_all
    {
    for size in 1024 2048 4096 8192; do
        row "koch7-$size" "$(image koch 7 $size)" $((size / 2)),$((size / 2)) 0,0.6,5000
    done
    for size in 1024 2048 4096 8192; do
        # Reading, tracing, perimeter and Feret diameter alone: the floor.
        row "koch7-$size-floor" "$(image koch 7 $size)" $((size / 2)),$((size / 2)) 0,0.6,5000 --methods none --no-area
    done
    for size in 1024 2048 4096 8192; do
        row "disc-$size" "$(image disc $((size * 45 / 100)) $size)" $((size / 2)),$((size / 2)) 0,0.6,5000
    done
    for level in 3 4 5 6; do
        row "koch$level-4096" "$(image koch $level 4096)" 2048,2048 0,0.6,5000
    done
    for steps in 50 500; do
        row "koch7-4096-$steps" "$(image koch 7 4096)" 2048,2048 0,0.6,$steps
    done
    } | tee "$work/rows"
    # The process's own floor: starting, loading its libraries, exiting.
    hyperfine -N --warmup 3 --runs 20 --export-json "$work/f.json" --style none "$new --help" >/dev/null 2>&1
    t0=$(jq -r '.results[0].median' "$work/f.json")
    m0=$(echo "$(peak_kb "$new" --help)/1024" | bc -l)
    printf '\nprocess floor (--help): %.4f s, %.1f MB\n' "$t0" "$m0"
    # Exponents: least-squares slopes in log-log of the costs above that
    # floor against the image pixels (size series), the contour points (Koch
    # levels in 4096^2) and the steps (Koch 7 in 4096^2 with 50, 500 and 1842).
    slope() { # pattern x-column: slopes of t1, tall, MB_1 against column x
        grep -E "$1" "$work/rows" | awk -v c="$2" -v name="$3" -v t0="$t0" -v m0="$m0" '
            { x = log($c); n++; sx += x; sxx += x * x
              for (k = 0; k < 3; ++k) { y[k] = log($(7 + (k == 2 ? 2 : k)) - (k == 2 ? m0 : t0)); sy[k] += y[k]; sxy[k] += x * y[k] } }
            END { d = n * sxx - sx * sx
                  printf "%-34s time(1 thread) %5.2f  time(all) %5.2f  memory %5.2f\n", name,
                      (n * sxy[0] - sx * sy[0]) / d, (n * sxy[1] - sx * sy[1]) / d, (n * sxy[2] - sx * sy[2]) / d }'
    }
    echo
    echo "exponents (cost above the floor ~ x^e):"
    slope '^koch7-[0-9]+ ' 2 "Koch 7, x = image pixels"
    slope '^koch7-[0-9]+-floor' 2 "Koch 7 floor, x = image pixels"
    slope '^disc-' 2 "disc, x = image pixels"
    slope '^koch[3-7]-4096 ' 3 "Koch 3-7 in 4096^2, x = contour"
    slope '^koch7-4096(-50|-500)? ' 4 "Koch 7 in 4096^2, x = steps"
    ;;
*)
    echo "usage: bench/whole_process.sh [quick|full|series]" >&2
    exit 2
    ;;
esac
