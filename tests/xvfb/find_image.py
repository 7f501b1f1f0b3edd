#!/usr/bin/env python3
"""Where a bitmap's pixels appear on a screenshot: prints "X Y", the screen
position of the image's top-left pixel. Usage: find_image.py IMAGE.bmp SHOT.png"""
import struct
import subprocess
import sys


def read_bmp(path):
    b = open(path, 'rb').read()
    off = struct.unpack_from('<I', b, 10)[0]
    w, h = struct.unpack_from('<ii', b, 18)
    stride = (w + 3) & ~3
    return w, h, [b[off + (h - 1 - y) * stride: off + (h - 1 - y) * stride + w] for y in range(h)]


def read_shot(path):
    data = subprocess.run(['convert', path, '-colorspace', 'gray', '-depth', '8', 'pgm:-'],
                          capture_output=True, check=True).stdout
    magic, size, maxval, pixels = data.split(b'\n', 3)
    width, height = map(int, size.split())
    return width, height, pixels


def main():
    w, h, rows = read_bmp(sys.argv[1])
    W, H, px = read_shot(sys.argv[2])
    # Points of both kinds, so that a flat area cannot match by accident.
    points = [(x, y) for y in range(0, min(h, 200), 5) for x in range(0, min(w, 200), 5)]
    bright = [p for p in points if rows[p[1]][p[0]] > 128]
    probe = bright[:40] + [p for p in points if rows[p[1]][p[0]] <= 128][:40]
    for oy in range(0, H - 1):
        for ox in range(0, W - 1):
            if all(ox + x < W and oy + y < H and (px[(oy + y) * W + ox + x] > 128) == (rows[y][x] > 128)
                   for x, y in probe):
                if all(ox + x < W and oy + y < H and (px[(oy + y) * W + ox + x] > 128) == (rows[y][x] > 128)
                       for x, y in points):
                    print(ox, oy)
                    return 0
    print('image not found on the screen', file=sys.stderr)
    return 1


if __name__ == '__main__':
    sys.exit(main())
