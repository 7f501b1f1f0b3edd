#!/usr/bin/env python3
"""Where a graph view lies in a screenshot, found from its page's frame.

   find_page_frame.py SHOT X Y W H  ->  prints "vx vy vw vh"

Looks in the rectangle X, Y, W x H of SHOT (a window that shows one graph
page): the frame lies 2 pixels inside the view at the left and top and 4 at
the right and bottom. Prints the view's rectangle in screen coordinates.
"""
import subprocess
import sys

shot, X, Y, W, H = sys.argv[1], *map(int, sys.argv[2:6])
data = subprocess.run(['convert', shot, '-crop', '%dx%d+%d+%d' % (W, H, X, Y), '+repage',
                       '-colorspace', 'gray', '-depth', '8', 'pgm:-'],
                      capture_output=True, check=True).stdout
magic, dims, maxval, px = data.split(b'\n', 3)
W, H = map(int, dims.split())
dark = lambda x, y: px[y * W + x] < 64
mid_y = H // 2
left = next(x for x in range(W) if dark(x, mid_y))
right = next(x for x in range(W - 1, -1, -1) if dark(x, mid_y))
top = next(y for y in range(40, H) if dark(W // 2, y))
bottom = top
while bottom + 1 < H and dark(left, bottom + 1):
    bottom += 1
print(X + left - 2, Y + top - 2, right + 5 - (left - 2), bottom + 5 - (top - 2))
