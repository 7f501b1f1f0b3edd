"""What the tests share: the command-line tool beside the module, images
written as bitmaps, and the tool's table read back."""

import csv
import os
import struct
import subprocess
from pathlib import Path

import numpy as np
import pytest

ROOT = Path(__file__).resolve().parents[2]
MEASURE = os.environ.get("ZANDRY_MEASURE", str(ROOT / "build" / "zandry-measure"))
SAMPLEGEN = os.environ.get("ZANDRY_SAMPLEGEN", str(ROOT / "build" / "zandry-samplegen"))
SAMPLES = Path(os.environ.get("ZANDRY_SAMPLES", str(ROOT / "samples")))


def run_measure(*args):
    """zandry-measure's status, standard output and standard error."""
    done = subprocess.run([MEASURE, *map(str, args)], capture_output=True)
    return done.returncode, done.stdout, done.stderr.decode()


def samplegen(*args):
    subprocess.run([SAMPLEGEN, *map(str, args)], check=True, capture_output=True)


def write_bmp(path, pixels, indexed=True, pixels_per_metre=2835):
    """An uncompressed bitmap of a 2-D uint8 array, rows from the top: 8-bit
    on a grey table (measured by its indexes), or 24-bit grey (thresholded);
    2835 pixels per metre is 72 dpi, which states no scale."""
    h, w = pixels.shape
    channels = 1 if indexed else 3
    stride = (w * channels + 3) // 4 * 4
    table = b"".join(bytes((i, i, i, 0)) for i in range(256)) if indexed else b""
    rows = bytearray()
    for row in pixels[::-1]:  # stored bottom-up
        data = np.repeat(row, channels).astype(np.uint8).tobytes()
        rows += data + bytes(stride - len(data))
    offset = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8 * channels, 0, len(rows), pixels_per_metre, pixels_per_metre,
                       256 if indexed else 0, 0)
    Path(path).write_bytes(header + info + table + bytes(rows))


def read_csv_columns(text):
    """The columns of --all's CSV as the module gives them: whole numbers
    as int64, lengths in a unit as float64, other figures as the float32
    their text reads back as (NaN when empty)."""
    rows = list(csv.reader(text.decode().splitlines()))
    names, body = rows[0], rows[1:]
    columns = {}
    for i, name in enumerate(names):
        values = [r[i] for r in body]
        if i == 0:
            columns[name] = values
        elif i <= 12:
            columns[name] = np.array([int(v) for v in values], dtype=np.int64)
        elif name.startswith(("perimeter_", "feret_")) or (name.startswith("area_") and name.endswith("2")):
            columns[name] = np.array([float(v) if v else np.nan for v in values], dtype=np.float64)
        else:
            columns[name] = np.array([np.float32(v) if v else np.nan for v in values], dtype=np.float32)
    return columns


@pytest.fixture
def blob():
    """A two-valued particle with holes and a rough edge on a 0 background:
    particle 255, rows from the top."""
    rng = np.random.default_rng(5)
    y, x = np.mgrid[0:90, 0:120]
    r = np.hypot(x - 60, y - 45) + rng.normal(0, 2.5, x.shape)
    image = np.where(r < 30, 255, 0).astype(np.uint8)
    image[40:44, 55:58] = 0
    return image
