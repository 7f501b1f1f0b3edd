#!/usr/bin/env bash
# Every particle of a powder image (and of eight such images) on one thread
# and on all cores, in one run:
# time (median of REPEATS), speed-up, CPU time, peak memory, and the tables
# compared.
#
#   bench/all_particles.sh [BUILD_DIR] [THREADS...]
#
# Defaults: build/, and 1 2 4 8 and every core. Needs /usr/bin/time (Debian
# package "time"). The thread counts take turns, run by run, so that a host
# whose speed drifts (a shared virtual machine) slows them all alike; other
# load still lowers the speed-up: the load average is printed before and
# after.
set -euo pipefail
build="${1:-build}"
shift || true
cores="$(nproc)"
threads=("$@")
((${#threads[@]})) || threads=(1 2 4 8 "$cores")
repeats="${REPEATS:-9}"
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

# Per configuration: its wall times and CPU times (seconds, one word per
# run, in run order) and its largest resident set (kB).
declare -A wall cpu peak
# run_once KEY OUT COMMAND...: one run, its standard output to OUT. A
# failing run stops the script unless $may_fail is set.
run_once() {
    local key=$1 out=$2 start kb user sys
    shift 2
    start=$EPOCHREALTIME
    /usr/bin/time -f '%M %U %S' -o "$work/time" "$@" >"$out" || [ -n "${may_fail:-}" ]
    wall[$key]+="$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f", b - a }') "
    read -r kb user sys < <(tail -n 1 "$work/time")
    cpu[$key]+="$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }') "
    ((kb > ${peak[$key]:-0})) && peak[$key]=$kb
    return 0
}
median() { printf '%s\n' $1 | sort -g | sed -n "$((($(wc -w <<<"$1") + 1) / 2))p"; }
# One table row: threads, median, speed-up against the base's median and
# the median of the run-by-run speed-ups, per thread, CPU time, peak.
row() {
    local key=$1 base=$2 j=$3
    awk -v j="$j" -v m="$(median "${wall[$key]}")" -v b="$(median "${wall[$base]}")" \
        -v c="$(median "${cpu[$key]}")" -v kb="${peak[$key]}" -v pairs="$(paste -d/ \
        <(tr ' ' '\n' <<<"${wall[$base]}" | sed '/^$/d') <(tr ' ' '\n' <<<"${wall[$key]}" | sed '/^$/d') |
        awk -F/ '{ print $1 / $2 }' | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')" \
        'BEGIN { s = b / m; printf "%8d %10.4f %9.2fx %9.2fx %11.2fx %10.3f %14.1f\n", j, m, s, pairs, s / j, c, kb / 1024 }'
}
header() { printf '%8s %10s %10s %10s %12s %10s %14s\n' threads "median s" speed-up "paired" "per thread" "CPU s" "peak RSS MiB"; }

for ((r = 0; r < repeats; r++)); do
    for j in "${threads[@]}"; do
        run_once "one-$j" "$work/out-$j.csv" "$measure" "${args[@]}" -j "$j"
    done
done
header
for j in "${threads[@]}"; do
    cmp -s "$work/out-${threads[0]}.csv" "$work/out-$j.csv" || { echo "table with -j $j differs from -j ${threads[0]}" >&2; exit 1; }
    row "one-$j" "one-${threads[0]}" "$j"
done
echo "rows: $(($(wc -l <"$work/out-${threads[0]}.csv") - 1)), the same with every thread count"
# The floor no thread count goes below: starting, reading the image and
# labelling it (no particle is measured: every one is under the size cut).
for ((r = 0; r < repeats; r++)); do
    for j in 1 "$cores"; do
        may_fail=1 run_once "floor-$j" /dev/null "$measure" "$work/powder.bmp" --all --min-pixels 2147483647 -j "$j" 2>/dev/null
    done
done
for j in 1 "$cores"; do
    echo "read and label only, -j $j: $(median "${wall[floor-$j]}") s"
done

# Many images: each is read and labelled on the pool too, so reading one
# overlaps measuring another.
images="${IMAGES:-8}"
files=()
for ((i = 0; i < images; i++)); do
    "$samplegen" powder 2000 4096 $((i + 2)) "$work/powder-$i.bmp"
    files+=("$work/powder-$i.bmp")
done
for ((r = 0; r < repeats; r++)); do
    for j in 1 "$cores"; do
        run_once "many-$j" "$work/many-$j.csv" "$measure" "${files[@]}" --all --limits 0,0.5,50 -j "$j"
    done
done
echo "$images such images in one run:"
header
cmp -s "$work/many-1.csv" "$work/many-$cores.csv" || { echo "table of $images images with -j $cores differs" >&2; exit 1; }
for j in 1 "$cores"; do
    row "many-$j" "many-1" "$j"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
