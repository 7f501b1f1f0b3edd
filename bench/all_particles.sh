#!/usr/bin/env bash
# Every particle of a powder image (and of eight such images) on one thread
# and on all cores, in one run:
# time (median of REPEATS), speed-up, peak memory, and the two tables compared.
#
#   bench/all_particles.sh [BUILD_DIR] [THREADS...]
#
# Defaults: build/, and 1 2 4 8 and every core. Needs /usr/bin/time (Debian
# package "time"). Other load on the machine lowers the speed-up: the load
# average is printed before and after.
set -euo pipefail
build="${1:-build}"
shift || true
cores="$(nproc)"
threads=("$@")
((${#threads[@]})) || threads=(1 2 4 8 "$cores")
repeats="${REPEATS:-5}"
measure="$build/zandry-measure"
samplegen="$build/zandry-samplegen"
[ -x "$measure" ] && [ -x "$samplegen" ] || { echo "build $measure and $samplegen first" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$samplegen" powder 2000 4096 1 "$work/powder.bmp"
args=("$work/powder.bmp" --all --limits 0,0.5,50)

echo "image: 4096 x 4096, 2000 particles; zandry-measure --all --limits 0,0.5,50, all methods, area on"
echo "cores: $cores; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
# Runs a command `repeats` times, its standard output to $1: sets `median`
# (seconds) and `peak` (the largest resident set, kB). A failing run stops
# the script unless $may_fail is set.
timed_runs() {
    local out=$1 times=() kb r start
    shift
    peak=0
    for ((r = 0; r < repeats; r++)); do
        start=$EPOCHREALTIME
        /usr/bin/time -f '%M' -o "$work/time" "$@" >"$out" || [ -n "${may_fail:-}" ]
        times+=("$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f", b - a }')")
        kb="$(tail -n 1 "$work/time")"
        ((kb > peak)) && peak=$kb
    done
    median="$(printf '%s\n' "${times[@]}" | sort -g | sed -n "$(((repeats + 1) / 2))p")"
}
# One table row: threads, median, speed-up against the first row's median.
row() {
    [ -n "$base" ] || base="$median"
    awk -v j="$1" -v m="$median" -v b="$base" -v kb="$peak" \
        'BEGIN { s = b / m; printf "%8d %10.4f %9.2fx %11.2fx %14.1f\n", j, m, s, s / j, kb / 1024 }'
}

printf '%8s %10s %10s %12s %14s\n' threads "median s" speed-up "per thread" "peak RSS MiB"
base=""
for j in "${threads[@]}"; do
    timed_runs "$work/out-$j.csv" "$measure" "${args[@]}" -j "$j"
    cmp -s "$work/out-${threads[0]}.csv" "$work/out-$j.csv" || { echo "table with -j $j differs from -j ${threads[0]}" >&2; exit 1; }
    row "$j"
done
echo "rows: $(($(wc -l <"$work/out-${threads[0]}.csv") - 1)), the same with every thread count"
# The floor no thread count goes below: reading the image and labelling it
# (no particle is measured: every one is under the size cut).
for j in 1 "$cores"; do
    may_fail=1 timed_runs /dev/null "$measure" "$work/powder.bmp" --all --min-pixels 2147483647 -j "$j" 2>/dev/null
    echo "read and label only, -j $j: $median s"
done

# Many images: each is read and labelled on the pool too, so reading one
# overlaps measuring another.
images="${IMAGES:-8}"
files=()
for ((i = 0; i < images; i++)); do
    "$samplegen" powder 2000 4096 $((i + 2)) "$work/powder-$i.bmp"
    files+=("$work/powder-$i.bmp")
done
echo "$images such images in one run:"
base=""
for j in 1 "$cores"; do
    timed_runs "$work/many-$j.csv" "$measure" "${files[@]}" --all --limits 0,0.5,50 -j "$j"
    cmp -s "$work/many-1.csv" "$work/many-$j.csv" || { echo "table of $images images with -j $j differs" >&2; exit 1; }
    row "$j"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
