#!/usr/bin/env bash
# What selecting the particle before tracing it costs: zandry-measure --seed
# on Koch level 7 in 4096^2, a landed build against this tree's, in one run,
# the two builds' runs taken in turns. Clicked on the particle's own seed
# (both builds must write the same graph file) and on its centre (the new
# build must write that same file again; the landed one traced from below the
# click).
#
#   bench/seed_selection.sh
#
# Environment: ZANDRY_BASE (the landed commit, default 3ec1a11), ZANDRY_NEW
# (default build/zandry-measure), ZANDRY_BENCH_CACHE (default
# ~/.cache/zandry-bench, shared with whole_process.sh), RUNS (default 30).
set -euo pipefail

repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
base=$(git -C "$repo" rev-parse --short "${ZANDRY_BASE:-3ec1a11}")
new=${ZANDRY_NEW:-$repo/build/zandry-measure}
cache=${ZANDRY_BENCH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zandry-bench}
runs=${RUNS:-30}
[[ -x $new ]] || { echo "seed_selection.sh: no $new (build the release preset first)" >&2; exit 2; }

# The landed build: sources of the commit, the command-line tools only.
# shellcheck source=bench/landed_build.sh
source "$repo/bench/landed_build.sh"
landed_build "$repo" "$base" "$cache"
img=$cache/images/koch-7-4096.bmp
mkdir -p "$cache/images"
[[ -f $img ]] || "$samplegen" koch 7 4096 "$img"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The particle's seed as the census finds it: the leftmost pixel of its lowest row.
seed=$("$new" "$img" --all --no-area --format csv | awk -F, 'NR == 2 {print $3 "," $4}')
centre=2048,2048
limits=0,0.6,5000

now_ns() { date +%s%N; }
median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

printf '# %s, load %s; landed %s, new %s, %d runs each, taken in turns\n' "$(date -u +%FT%TZ)" \
    "$(cut -d' ' -f1-3 /proc/loadavg)" "$base" "$new" "$runs"
printf '# Koch level 7 in 4096^2, limits %s, all methods, area on; seed %s\n' "$limits" "$seed"
printf '%-8s %-10s %10s %10s  %s\n' build click median_ms min_ms graph
for click in "$seed" "$centre"; do
    : >"$work/landed.t"
    : >"$work/new.t"
    for ((i = 0; i < runs; ++i)); do
        for b in landed new; do
            exe=$landed
            [[ $b == new ]] && exe=$new
            t0=$(now_ns)
            "$exe" "$img" --seed "$click" --limits "$limits" -o "$work/$b-$click.gra" >/dev/null
            echo $((($(now_ns) - t0) / 1000)) >>"$work/$b.t"
        done
    done
    for b in landed new; do
        med=$(median <"$work/$b.t")
        min=$(sort -n "$work/$b.t" | head -1)
        if cmp -s "$work/$b-$click.gra" "$work/landed-$seed.gra"; then same="same as landed at the seed"; else same=different; fi
        printf '%-8s %-10s %10.2f %10.2f  %s\n' "$b" "$click" "$(echo "$med/1000" | bc -l)" "$(echo "$min/1000" | bc -l)" "$same"
    done
    [[ $click == "$seed" ]] && lm=$(median <"$work/landed.t") && nm=$(median <"$work/new.t") &&
        printf '# at the seed: new/landed = %.3f\n' "$(echo "$nm/$lm" | bc -l)"
done
