#!/usr/bin/env bash
# What --fit auto costs, as a user runs it, in one run (hyperfine, runs in
# turns): Koch 7 in 4096^2 with the limits 0,0.5,1842 with and without
# --fit auto; --all on the 2000-particle powder image without --fit (the
# suggested columns), with --methods none, with one fixed --fit, and, when a
# landed build is given, that build's --all (three methods measured, none
# printed).
#
#   bench/auto_fit.sh [BUILD_DIR] [LANDED_BUILD_DIR]
#
# The in-process figure, steadier: build/zandry_bench --benchmark_filter=Steps1842
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
landed="${2:-}"
measure="$build/zandry-measure"
samplegen="$build/zandry-samplegen"
[ -x "$measure" ] && [ -x "$samplegen" ] || { echo "build $measure and $samplegen first" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "needs hyperfine" >&2; exit 2; }
runs="${RUNS:-30}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$samplegen" koch 7 4096 "$work/koch7.bmp"
"$samplegen" powder 2000 4096 1 "$work/powder.bmp"
cd "$work"
hyperfine -N -w 3 -r "$runs" \
    "$measure koch7.bmp --seed 2048,2048 --limits 0,0.5,1842" \
    "$measure koch7.bmp --seed 2048,2048 --limits 0,0.5,1842 --fit auto"
others=()
[ -n "$landed" ] && others=("$landed/zandry-measure powder.bmp --all")
hyperfine -N -w 3 -r "$runs" \
    "$measure powder.bmp --all" \
    "$measure powder.bmp --all --methods none" \
    "$measure powder.bmp --all --fit 0:49" \
    "${others[@]}"
