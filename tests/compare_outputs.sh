#!/usr/bin/env bash
# Every output of zandry-measure from two builds, compared byte for byte:
# reports (text, JSON), graph files, SVG pages, --all tables (CSV, JSON),
# standard error and exit status, on the samples, the test fixtures and a
# 2000-particle powder image.
#
#   tests/compare_outputs.sh [-q] [A [B]]
#     A, B  a build directory holding zandry-measure, or a commit (built once,
#           command-line tools only, into the cache). Default A: the
#           reference ($ZANDRY_COMPARE_BASE, default 66e4365, the last commit
#           whose outputs changed on purpose); default B: build/.
#     -q    the samples and fixtures only, without the powder image.
#
# Environment: ZANDRY_COMPARE_CACHE (default ~/.cache/zandry-compare),
# KEEP=1 keeps the outputs (their directory is printed).
# Exit status: 0 identical, 1 some case differs, 2 cannot run.
set -euo pipefail

quick=0
if [[ ${1:-} == -q ]]; then
    quick=1
    shift
fi
repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
cache=${ZANDRY_COMPARE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zandry-compare}
jobs=$(($(nproc) < 6 ? $(nproc) : 6))

# A directory with zandry-measure, or a commit built into the cache.
resolve() {
    local what=$1
    if [[ -d $what ]]; then
        [[ -x $what/zandry-measure ]] || { echo "compare_outputs.sh: no zandry-measure in $what" >&2; exit 2; }
        (cd "$what" && pwd)
        return
    fi
    local sha
    sha=$(git -C "$repo" rev-parse --short=12 "$what^{commit}" 2>/dev/null) ||
        { echo "compare_outputs.sh: $what is neither a build directory nor a commit" >&2; exit 2; }
    local dir=$cache/build-$sha
    if [[ ! -x $dir/build/zandry-measure || ! -x $dir/build/zandry-samplegen ]]; then
        echo "building $sha into $dir ..." >&2
        rm -rf "$dir"
        mkdir -p "$dir/src"
        git -C "$repo" archive "$sha" | tar -x -C "$dir/src"
        cmake -S "$dir/src" -B "$dir/build" -DCMAKE_BUILD_TYPE=Release -DZANDRY_BUILD_GUI=OFF \
            -DZANDRY_BUILD_TESTS=OFF -DZANDRY_BUILD_BENCH=OFF >"$dir/configure.log" 2>&1 ||
            { echo "compare_outputs.sh: configuring $sha failed, see $dir/configure.log" >&2; exit 2; }
        cmake --build "$dir/build" -j "$jobs" --target zandry-measure zandry_import_module zandry-samplegen \
            >"$dir/build.log" 2>&1 ||
            { echo "compare_outputs.sh: building $sha failed, see $dir/build.log" >&2; exit 2; }
    fi
    echo "$dir/build"
}

a=$(resolve "${1:-${ZANDRY_COMPARE_BASE:-66e4365}}")
b=$(resolve "${2:-$repo/build}")
samplegen=$a/zandry-samplegen
[[ -x $samplegen ]] || samplegen=$b/zandry-samplegen
[[ -x $samplegen ]] || { echo "compare_outputs.sh: no zandry-samplegen in $a or $b" >&2; exit 2; }

work=$(mktemp -d)
if [[ ${KEEP:-0} == 1 ]]; then
    echo "outputs kept in $work" >&2
else
    trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work/a" "$work/b" "$work/in"

cases=0
failed=0
# One case: a name, then the arguments. OUT in an argument is the case's own
# output directory; stdout, stderr, the exit status and every file written
# there are compared.
run() {
    local name=$1
    shift
    cases=$((cases + 1))
    local side bin
    for side in a b; do
        bin=${!side}
        local out=$work/$side/$name
        mkdir -p "$out"
        local args=("${@//OUT/$out}")
        local status=0
        # The case's own directory is the working directory, so relative
        # names in the outputs read the same for both builds.
        (cd "$work/in" && "$bin/zandry-measure" "${args[@]}" >"$out/stdout" 2>"$out/stderr") || status=$?
        echo "$status" >"$out/status"
        # Paths of the output directory in messages are the same for both.
        sed -i "s|$out|OUT|g" "$out/stdout" "$out/stderr"
    done
    if ! diff -r -q "$work/a/$name" "$work/b/$name" >/dev/null; then
        failed=$((failed + 1))
        echo "DIFFERS: $name: zandry-measure $*"
        diff -r -q "$work/a/$name" "$work/b/$name" | head -5 | sed 's/^/    /' || true
    fi
}

# Every kind of output of one particle: text with the fitted lines, JSON,
# the graph file with lines and without, the SVG pages, a smaller page.
particle() {
    local name=$1 image=$2 seed=$3
    shift 3
    run "$name-text" "$image" --seed "$seed" "$@"
    run "$name-fit" "$image" --seed "$seed" "$@" --fit 0:20 --fit 10:40 -o OUT/fit.gra --svg OUT/page
    run "$name-json" "$image" --seed "$seed" "$@" --fit 2:30 --format json -o OUT/m.gra
    run "$name-small" "$image" --seed "$seed" "$@" --limits 0.01,0.6,60 --fit 3:50 --page-size 333,211 --svg OUT/p
}

# The methods in every selection the record can hold.
selections=(hybrid box mass hybrid,box hybrid,mass box,mass none)

# The samples at the README's clicks and options.
cp "$repo"/samples/*.bmp "$work/in/"
run readme-1 koch4.bmp --seed 200,200
run readme-2 aggregate.bmp --seed 150,150 --limits 0,0.6,100 -o OUT/aggregate.gra
run readme-3 disc.bmp --seed 64,64 --methods box,mass --no-area --format json
run readme-4 koch4.bmp --seed 200,200 --limits 0,0.6,100 --fit 0:40 --fit 40:80 --svg OUT/koch
particle koch4 koch4.bmp 200,200 --limits 0,0.6,100
particle aggregate aggregate.bmp 150,150
particle disc disc.bmp 64,64 --no-area
for m in "${selections[@]}"; do
    particle "koch4-$m" koch4.bmp 200,200 --methods "$m"
    run "disc-$m-all" disc.bmp aggregate.bmp --all --methods "$m" --fit 1:8 --fit 4:30
done
run samples-all koch4.bmp aggregate.bmp disc.bmp --all --fit 1:8
run samples-all-json koch4.bmp aggregate.bmp disc.bmp --all --fit 1:8 --fit 3:20 --format json
run samples-all-plain koch4.bmp aggregate.bmp disc.bmp --all --no-area --min-pixels 1
# The suggested ranges on log steps, of a shape of known dimension.
koch6=$cache/koch-6-2048.bmp
[[ -f $koch6 ]] || "$samplegen" koch 6 2048 "$koch6" >/dev/null
cp "$koch6" "$work/in/koch6.bmp"
run koch6-auto koch6.bmp --seed 1024,1024 --spacing log --limits 0,0.25,60 --fit auto
run koch6-auto-json koch6.bmp --seed 1024,1024 --spacing log --limits 0,0.25,60 --fit auto --fit 3:40 \
    --grid-shifts 4 --format json -o OUT/koch6.gra
run koch6-all koch6.bmp --all --spacing log --limits 0,0.25,60
run samples-scale koch4.bmp disc.bmp --all --scale 2.5 --unit um --fit 1:8
run unknown-method koch4.bmp --seed 200,200 --methods hybrid,cover
run off-particle koch4.bmp --seed 0,0
run help --help

# The fixtures: each one's table, and every output of its first particle.
fixtures=("$repo"/tests/fixtures/inputs/*)
cp "${fixtures[@]}" "$work/in/"
for path in "${fixtures[@]}"; do
    f=$(basename "$path")
    run "fx-$f-dark" "$f" --all --dark-particles --threshold 90 --fit 1:6
    # Indexed fixtures hold their particles at low indexes; the others are
    # two-valued, particle 255.
    seed=""
    for v in 255 0 1 2; do
        run "fx-$f-$v-all" "$f" --all --particle "$v" --fit 1:8 --min-pixels 1
        run "fx-$f-$v-json" "$f" --all --particle "$v" --fit 0:5 --fit 2:9 --format json --methods hybrid,mass
        # The first particle's seed, from the landed build's table.
        if [[ -z $seed ]]; then
            seed=$(awk -F, 'NR == 2 { print $3 "," $4; exit }' "$work/a/fx-$f-$v-all/stdout")
            particle=$v
        fi
    done
    if [[ -n $seed ]]; then
        particle "fx-$f" "$f" "$seed" --particle "$particle" --limits 0,0.6,50
        run "fx-$f-binary" "$f" --seed "$seed" --save-binary OUT/binary.bmp --methods box
    fi
done

if ((!quick)); then
    powder=$cache/powder-2000-4096-7.bmp
    [[ -f $powder ]] || "$samplegen" powder 2000 4096 7 "$powder" >/dev/null
    cp "$powder" "$work/in/powder.bmp"
    run powder-all powder.bmp --all --fit 1:8 --fit 5:30
    run powder-all-json powder.bmp --all --methods hybrid,box --fit 1:8 --format json
    run powder-all-mass powder.bmp --all --methods mass --no-area --limits 0.02,0.6,80 --fit 2:60 -j 3
    seed=$(awk -F, 'NR == 2 { print $3 "," $4; exit }' "$work/a/powder-all/stdout")
    particle powder powder.bmp "$seed"
fi

echo "$cases cases, $failed differ ($a against $b)"
((failed == 0))
