#!/usr/bin/env python3
"""Where a table's columns are on a screenshot: prints "Y X0 X1 ...", the
middle of the header's row and the x of every column's right edge, left to
right (the first ones are the table's frame and the row numbers' edge). An
edge is a column of pixels darker than those beside it down the header and
the rows below it. Usage: find_header_sections.py SHOT.png [X0 Y0 X1 Y1]"""
import subprocess
import sys


def read_shot(path):
    data = subprocess.run(['convert', path, '-colorspace', 'gray', '-depth', '8', 'pgm:-'],
                          capture_output=True, check=True).stdout
    magic, size, maxval, pixels = data.split(b'\n', 3)
    width, height = map(int, size.split())
    return width, height, pixels


def edges_at(px, W, x0, x1, y, half):
    rows = [px[(y + d) * W:(y + d + 1) * W] for d in range(-half, half + 1)]
    found = []
    for x in range(x0 + 1, x1 - 1):
        if all(r[x] + 25 < r[x - 1] and r[x] + 25 < r[x + 1] for r in rows):
            found.append(x)
    return found


def main():
    W, H, px = read_shot(sys.argv[1])
    x0, y0, x1, y1 = (int(v) for v in sys.argv[2:6]) if len(sys.argv) >= 6 else (0, 0, W, H)
    best = (0, None, [])
    for y in range(y0 + 6, min(y1, H) - 6):
        e = edges_at(px, W, x0, min(x1, W), y, 5)
        if len(e) > best[0]:
            best = (len(e), y, e)
    if best[0] < 3:
        sys.exit('no table header found')
    # Up the first column's edge to the top of the header, across the
    # rows' grid lines.
    x = best[2][2]
    edge = lambda y: all(px[y * W + x] + 25 < px[y * W + x + d] for d in (-1, 1))
    y = top = best[1]
    gap = 0
    while y > y0 and gap <= 3:
        y -= 1
        if edge(y):
            top, gap = y, 0
        else:
            gap += 1
    print(top + 8, *best[2])


if __name__ == '__main__':
    main()
