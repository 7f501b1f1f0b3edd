# Sourced by the benchmark scripts: the landed build of a commit, built once
# into the cache (the command-line tools only).
#
#   landed_build REPO COMMIT CACHE   sets $landed and $samplegen
landed_build() {
    local repo=$1 base=$2 cache=$3
    local dir=$cache/landed-$base
    landed=$dir/build/zandry-measure
    samplegen=$dir/build/zandry-samplegen
    if [[ ! -x $landed || ! -x $samplegen ]]; then
        echo "building $base into $dir ..." >&2
        rm -rf "$dir"
        mkdir -p "$dir/src"
        git -C "$repo" archive "$base" | tar -x -C "$dir/src"
        cmake -S "$dir/src" -B "$dir/build" -DCMAKE_BUILD_TYPE=Release -DZANDRY_BUILD_GUI=OFF \
            -DZANDRY_BUILD_TESTS=OFF -DZANDRY_BUILD_BENCH=OFF >/dev/null
        cmake --build "$dir/build" -j4 --target zandry-measure zandry-samplegen >/dev/null
    fi
}
