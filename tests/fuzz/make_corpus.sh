#!/usr/bin/env bash
# Writes the fuzz targets' seed corpora under tests/fuzz/corpus/<what>/ from
# the sample generator and the measuring tool of a release build:
#   cmake --preset release && cmake --build --preset release && tests/fuzz/make_corpus.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
gen="$build/zandry-samplegen"
measure="$build/zandry-measure"
out=tests/fuzz/corpus
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

rm -rf "$out"
mkdir -p "$out"/{bitmap_analysis,graph_stream,bitmap_roundtrip,limits_text,cli_options,census,rle,import}

# Small particles: a few hundred pixels each keeps every seed about 1-2 kB.
"$gen" koch 2 24 "$tmp/koch.bmp"
"$gen" aggregate 6 20 7 "$tmp/aggregate.bmp"
"$gen" disc 4 12 "$tmp/disc.bmp"
for b in koch aggregate disc; do
  cp "$tmp/$b.bmp" "$out/bitmap_roundtrip/$b.bmp"
done
head -c 700 "$tmp/koch.bmp" >"$out/bitmap_roundtrip/koch-truncated.bmp"

# The analysis target: a 16-byte request, then the file. Flags: bit 0 hybrid,
# 1 box counting, 2 covering set, 3 area, 4 particle value from byte 1.
request() { # flags particle x y min max steps: little-endian fields
  python3 - "$@" <<'PY'
import struct, sys
f, v, x, y, lo, hi, n = sys.argv[1:]
sys.stdout.buffer.write(struct.pack('<BBHHffH', int(f), int(v), int(x), int(y), float(lo), float(hi), int(n)))
PY
}
{ request 15 255 12 12 0 0.5 20; cat "$tmp/koch.bmp"; } >"$out/bitmap_analysis/koch-all"
{ request 7 255 10 10 0.1 0.6 5; cat "$tmp/aggregate.bmp"; } >"$out/bitmap_analysis/aggregate-no-area"
{ request 25 0 0 0 0 0.3 8; cat "$tmp/disc.bmp"; } >"$out/bitmap_analysis/disc-background"

# Graph files as the tool saves them, one with only some methods, one with a
# line chosen on the hybrid page by hand, without the line-ends block (nLines[1] = 1 at byte 52, xLine1From[1] = 2 at 68).
"$measure" "$tmp/koch.bmp" --seed 12,12 --limits 0,0.5,12 -o "$out/graph_stream/koch.gra" >/dev/null
"$measure" "$tmp/aggregate.bmp" --seed 10,10 --limits 0,0.4,6 --methods box -o "$out/graph_stream/aggregate-box.gra" >/dev/null
"$measure" "$tmp/disc.bmp" --seed 6,6 --limits 0,0.5,8 --no-area -o "$out/graph_stream/disc-lines.gra" >/dev/null
printf '\001\000\000\000' | dd of="$out/graph_stream/disc-lines.gra" bs=1 seek=52 conv=notrunc status=none
printf '\002\000\000\000' | dd of="$out/graph_stream/disc-lines.gra" bs=1 seek=68 conv=notrunc status=none
head -c 100 "$out/graph_stream/koch.gra" >"$out/graph_stream/koch-truncated.gra"
# Two fitted lines on every method page: the line-ends block follows the arrays.
"$measure" "$tmp/koch.bmp" --seed 12,12 --limits 0,0.5,12 --fit 0:4 --fit 3:8 -o "$out/graph_stream/koch-fits.gra" >/dev/null

# Limits texts: minimum, maximum and steps on three lines.
printf '0\n0.5\n50' >"$out/limits_text/default"
printf '  +1e-3\n.6\n5000' >"$out/limits_text/exponent"
printf -- '-1\nabc\n123456789' >"$out/limits_text/out-of-range"
printf '0.45\n0.05\n0' >"$out/limits_text/swapped"

# Command lines: arguments separated by NUL bytes.
printf 'a.bmp\0--seed\0003,4' >"$out/cli_options/minimal"
printf 'a.bmp\0--seed\0001,2\0--limits\0000.1,0.6,20\0--methods\0hybrid,box\0--no-area\0-o\0x.gra\0--format\0json' \
  >"$out/cli_options/most"
printf 'a.bmp\0--seed\0001,2\0--fit\0000:5\0--fit\0002:9\0--svg\0p\0--page-size\000100,20000\0--particle\000255' \
  >"$out/cli_options/fits-and-pages"
printf 'a.bmp\0b.bmp\0--all\0--format\0csv\0--min-pixels\0005\0-j\0002' >"$out/cli_options/all"
printf 'a.bmp\0--seed\0001,2\0--max-pixels\0004611686018427387904' >"$out/cli_options/max-pixels"
printf -- '--help' >"$out/cli_options/help"
printf -- '--seed\0x,y\0--methods\0none' >"$out/cli_options/bad"

# The census: shape, sizes, then (row, column, length) runs, each after a
# non-zero byte. A shape of 0 mod 64 is a row near 2^31 pixels wide, 0 or 1
# mod 8 a tall picture, any other a small one.
census() { # shape a b, then row:column:length ...
  python3 - "$@" <<'PY'
import struct, sys
shape, a, b = (int(v) for v in sys.argv[1:4])
out = struct.pack('<BHH', shape, a, b)
for run in sys.argv[4:]:
    y, c, n = (int(v) for v in run.split(':'))
    out += struct.pack('<BHIB', 1, y, c, n)
sys.stdout.buffer.write(out + b'\0')
PY
}
census 0 61 0 0:2:3 0:139:70 >"$out/census/wide-both-ends"
census 64 0 1 0:0:10 1:1:5 1:20:9 >"$out/census/wide-two-rows"
census 1 3 999 5:0:2 6:0:1 7:1:3 >"$out/census/tall"
census 98 40 20 3:10:30 4:12:5 5:0:40 9:20:9 >"$out/census/small"

# The RLE decoders: flags (bit 0 RLE4), width, height, then the data of the
# RLE fixtures.
fixtures=tests/fixtures/inputs
rle() { # flags width height file
  python3 - "$@" <<'PY'
import struct, sys
flags, w, h, path = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
b = open(path, 'rb').read()
off = struct.unpack_from('<I', b, 10)[0]
sys.stdout.buffer.write(struct.pack('<BBB', flags, w - 1, h - 1) + b[off:])
PY
}
rle 0 37 29 "$fixtures/eight_bit_rle8.bmp" >"$out/rle/rle8-fixture"
rle 1 37 29 "$fixtures/four_bit_rle4.bmp" >"$out/rle/rle4-fixture"
printf '\000\007\003\003\001\000\002\002\001\000\003\004\005\006\000\000\000\001' >"$out/rle/delta-absolute"

# The import: the threshold tests' images.
for f in shapes_grey8.png shapes_rgb.png shapes_grey16.tif noisy_particles.png; do
  cp "$fixtures/$f" "$out/import/$f"
done

du -sh "$out"/*
